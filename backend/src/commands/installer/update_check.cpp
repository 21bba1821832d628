/*
 * Checks for an agent update. It asks the current distribution for the installed version, fetches
 * the latest release tag with curl, and compares the two into one record. When no installed
 * version comes back, the check stops before any fetch and carries an error instead.
 */
#include "commands/installer/installer.hpp"
#include "commands/installer/readers.hpp"
#include "commands/installer/scripts.hpp"
#include "commands/installer/settings.hpp"
#include "core/log.hpp"
#include "utils/shell.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::installer {

namespace shell = utils::shell;

UpdateInfo check_orvane_update() {
    log::info(kTarget, "[更新] 检查 Orvane 更新");
    const auto distro = utils::wsl::current_distro();
    UpdateInfo info;
    info.current_version = trimmed_answer(shell::run_wsl_command(distro, kPathVersionLine));
    // No version answer means the agent is treated as not installed, so the release is never
    // fetched.
    if (!info.current_version) {
        info.error = "Orvane 未安装";
        return info;
    }
    info.latest_version = trimmed_answer(shell::run_wsl_command(distro, release_tag_line(release_api_url())));
    // Offered only when the release is another version than the installed one.
    info.update_available = update_available(*info.current_version, info.latest_version);
    return info;
}

}  // namespace orvane_manager::commands::installer
