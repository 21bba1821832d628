/*
 * Builds the bash one-liners that the diagnostics run inside WSL, and reads their answers. Keys,
 * patterns and paths pass through the quote helpers before reaching the shell. The tests print yes
 * or no, which answered_yes compares after trimming.
 */
#include "commands/diagnostics/one_liners.hpp"

#include <fmt/format.h>

#include "utils/quote.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::diagnostics {

namespace quote = utils::quote;

std::string read_value_line(std::string_view key, std::string_view env_path) {
    // cut -f2- keeps everything after the first =, so a value holding = stays whole; every
    // matching line is printed.
    return fmt::format("grep {} {} 2>/dev/null | cut -d= -f2-",
                       quote::bash_word("^" + quote::grep_basic_pattern(key) + "="), quote::bash_word(env_path));
}

std::optional<std::string> value_of_output(std::string_view output) {
    const auto value = utils::text::trim(output);
    if (value.empty()) return std::nullopt;
    return std::string(value);
}

std::string presence_test_line(std::string_view pattern, std::string_view path) {
    return fmt::format("grep -q {} {} && echo yes || echo no", quote::bash_word(quote::grep_basic_pattern(pattern)),
                       quote::bash_word(path));
}

std::string file_test_line(std::string_view path) {
    return fmt::format("test -f {} && echo yes || echo no", quote::bash_word(path));
}

bool answered_yes(const Result<std::string>& run) { return run && utils::text::trim(*run) == "yes"; }

}  // namespace orvane_manager::commands::diagnostics
