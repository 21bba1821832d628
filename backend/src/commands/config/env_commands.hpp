#pragma once
// get_env_value / save_env_value: one key of the agent's ".env".
#include <optional>
#include <string>

#include "core/result.hpp"

namespace orvane_manager::commands::config {

// The key's value, or none when the file or the key's line is missing (or WSL does not run);
// an error when the file is there but cannot be read.
Result<std::optional<std::string>> get_env_value(const std::string& key);

// Replaces the key's lines or appends one.
Result<std::string> save_env_value(const std::string& key, const std::string& value);

}  // namespace orvane_manager::commands::config
