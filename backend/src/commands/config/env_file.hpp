#pragma once
// The agent's environment file ".env": one setting per line, "KEY=value", nothing quoted or
// escaped; lines beginning with "#" are comments. Values are often secrets: nothing here
// logs a value, and the runs carry the runner's secret mark.
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "utils/shell.hpp"

namespace orvane_manager::commands::config {

// Pure: the value of the first line that begins exactly with `key` followed by "=", white space
// trimmed from both ends (a final carriage return with it); none when no line does.
std::optional<std::string> find_env_value(std::string_view content, std::string_view key);

// Pure: refuses a setting that one line cannot hold: a line break in the key or the value, or
// an "=" in the key.
Result<void> check_env_setting(std::string_view key, std::string_view value);

// Pure: the one-key upsert as one bash line. Every line that begins with `key` followed by "="
// is replaced in place; when there is none the setting is appended on a line of its own (a last
// line without a line feed keeps its value). Key and value are taken literally. The file ends
// up readable by its owner only.
std::string env_upsert_line(std::string_view path, std::string_view key, std::string_view value);

// Checks the setting, then runs the upsert in `distro` with the secret mark and the file's lock
// held. The error is the refusal or the runner's error text unchanged.
Result<void> upsert_env_value(const utils::shell::Distro& distro, std::string_view path, std::string_view key,
                              std::string_view value);

}  // namespace orvane_manager::commands::config
