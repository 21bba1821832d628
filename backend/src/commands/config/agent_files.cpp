/*
 * Builds the paths of the agent's config, environment and provider-store files by appending fixed
 * names to the agent home.
 */
#include "commands/config/agent_files.hpp"

#include "utils/wsl.hpp"

namespace orvane_manager::commands::config {

std::string config_file_path() { return utils::wsl::agent_home() + "/config.yaml"; }
std::string env_file_path() { return utils::wsl::agent_home() + "/.env"; }
std::string store_file_path() { return utils::wsl::agent_home() + "/orvane.json"; }

}  // namespace orvane_manager::commands::config
