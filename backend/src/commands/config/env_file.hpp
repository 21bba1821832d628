#pragma once
// The agent's environment file ".env": one setting per line, "KEY=value", nothing quoted or
// escaped; lines beginning with "#" are comments. Values are often secrets: nothing here
// logs a value, and the runs carry the runner's secret mark.
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "commands/config/staged_write.hpp"
#include "core/result.hpp"
#include "utils/shell.hpp"

namespace orvane_manager::commands::config {

// Pure: the value of the first line that begins exactly with `key` followed by "=", white space
// trimmed from both ends (a final carriage return with it); none when no line does.
std::optional<std::string> find_env_value(std::string_view content, std::string_view key);

// Pure: refuses a setting that one line cannot hold: in the key or the value a character that
// common readers take as a line break (LF, CR, VT, FF, U+001C to U+001E, U+0085, U+2028,
// U+2029), or an "=" in the key.
Result<void> check_env_setting(std::string_view key, std::string_view value);

// Pure: the one-key upsert as staged lines (staged_write.hpp), the setting staged in a file
// named with `suffix` beside the target. Every line that begins with `key` followed by "=" is
// replaced in place; when there is none the setting is appended on a line of its own (a last
// line without a line feed keeps its value). Key and value are taken literally, as bytes. Any
// other failure (a file that cannot be read or written, a full disk, no regular file) is an
// error and leaves the file as it was. The file ends up readable by its owner only.
Staging env_upsert_staging(std::string_view path, std::string_view key, std::string_view suffix);
Result<std::vector<std::string>> env_upsert_lines(const utils::shell::Distro& distro, std::string_view path,
                                                  std::string_view key, std::string_view value,
                                                  std::string_view suffix);

// Checks the setting, then runs the upsert in `distro` with the secret mark and the file's lock
// held. The error is the refusal or the runner's error text unchanged.
Result<void> upsert_env_value(const utils::shell::Distro& distro, std::string_view path, std::string_view key,
                              std::string_view value);

}  // namespace orvane_manager::commands::config
