#pragma once
// Every value that reaches a command line is quoted by one of these helpers; no command
// builds its own quoting.
#include <string>
#include <string_view>
#include <vector>

namespace orvane_manager::utils::quote {

// One single-quoted bash word: 'it'\''s' for it's. Safe for any text without NUL.
std::string bash_word(std::string_view value);

// A grep basic regular expression that matches `value` literally.
std::string grep_basic_pattern(std::string_view value);

// A sed basic regular expression (address or s/// pattern) matching `value` literally,
// with `delimiter` escaped as well.
std::string sed_pattern(std::string_view value, char delimiter = '/');

// A sed s/// replacement that inserts `value` literally (\, &, the delimiter and line feeds escaped).
std::string sed_replacement(std::string_view value, char delimiter = '/');

// One argument as a Windows program receives it from CreateProcess after the usual splitting.
std::string windows_argument(std::string_view arg);

// The whole Windows command line: the program path in double quotes, then each argument.
std::string windows_command_line(std::string_view program_path, const std::vector<std::string>& args);

}  // namespace orvane_manager::utils::quote
