#pragma once
// The environment check and the installers: WSL, the Ubuntu distribution, the agent's
// checkout and environment, its first configuration, its PATH block, update and removal.
#include <string_view>

#include "commands/installer/records.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::installer {

inline constexpr std::string_view kTarget = "orvane_manager::commands::installer";

EnvironmentStatus check_environment();

InstallResult install_wsl();
InstallResult install_ubuntu_distro();
InstallResult install_orvane();
InstallResult init_orvane_config();
// The one installer whose runner error rejects the call ("设置失败: " and the error text).
Result<InstallResult> setup_orvane_env();
InstallResult update_orvane();
InstallResult uninstall_orvane();

UpdateInfo check_orvane_update();

}  // namespace orvane_manager::commands::installer
