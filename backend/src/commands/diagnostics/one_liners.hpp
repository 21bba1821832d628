#pragma once
// Pure halves of the bash lines this module runs: what to run and what its output means.
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orvane_manager::commands::diagnostics {

// The values of every line beginning with `key` and "=", each after its first "=".
std::string read_value_line(std::string_view key, std::string_view env_path);
// The trimmed output; none when blank.
std::optional<std::string> value_of_output(std::string_view output);

// "yes" when `pattern` stands anywhere in the file (not anchored), else "no".
std::string presence_test_line(std::string_view pattern, std::string_view path);
// "yes" when the file exists, else "no".
std::string file_test_line(std::string_view path);
// A run that succeeded and printed exactly "yes" once trimmed.
bool answered_yes(const Result<std::string>& run);

}  // namespace orvane_manager::commands::diagnostics
