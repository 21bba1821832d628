#pragma once
// The agent's files inside the current distribution, all in the agent home ("~/.orvane").
#include <string>
#include <string_view>

namespace orvane_manager::commands::config {

inline constexpr std::string_view kTarget = "orvane_manager::commands::config";

std::string config_file_path();  // "config.yaml"
std::string env_file_path();     // ".env"
std::string store_file_path();   // "orvane.json", the provider store

}  // namespace orvane_manager::commands::config
