/*
 * Environment probes the page calls, each logging its step and then handing off to the WSL
 * helpers. The version probe runs the agent's own version command in the current distribution and
 * trims its answer.
 */
#include "commands/process/process.hpp"

#include "core/log.hpp"
#include "utils/text.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::process {

bool check_wsl_installed() {
    log::info(kTarget, "[进程] 检查 WSL 是否安装");
    return utils::wsl::is_wsl_installed();
}

std::vector<std::string> get_wsl_distributions() {
    log::info(kTarget, "[进程] 获取 WSL 发行版列表");
    return utils::wsl::distro_list();
}

bool check_orvane_installed() {
    log::info(kTarget, "[进程] 检查 Orvane 是否安装");
    return utils::wsl::is_agent_installed(utils::wsl::current_distro());
}

std::optional<std::string> get_orvane_version() {
    log::info(kTarget, "[进程] 获取 Orvane 版本");
    // Not through the virtual environment: the command is looked up on the distribution's PATH.
    auto out = utils::shell::run_wsl_command(utils::wsl::current_distro(), "orvane --version 2>/dev/null");
    // A failed run and a blank answer both give no version, so the caller cannot tell them apart;
    // for example "  \n" trims to empty.
    if (!out) return std::nullopt;
    const auto version = utils::text::trim(*out);
    if (version.empty()) return std::nullopt;
    return std::string(version);
}

}  // namespace orvane_manager::commands::process
