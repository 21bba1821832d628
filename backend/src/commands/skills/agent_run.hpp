#pragma once
// Runs an agent line in the current distribution (the first that WSL lists, or WSL's default).
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "utils/shell.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::skills {

inline Result<std::string> run_agent(std::string_view line, utils::shell::Secret secret = utils::shell::Secret::no) {
    return utils::shell::run_wsl_command(utils::wsl::current_distro(), line, secret);
}

// Long listings: an agent failure with nothing on the error stream still answers its output.
inline Result<std::string> run_agent_long(std::string_view line) {
    return utils::shell::run_wsl_command_long(utils::wsl::current_distro(), line);
}

}  // namespace orvane_manager::commands::skills
