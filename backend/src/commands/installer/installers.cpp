/*
 * Implements the installers that are a single script run. WSL and Ubuntu go through PowerShell;
 * configuration, PATH setup, update and removal go through bash in the current distribution. All
 * of them except setup_orvane_env hand their run to outcome_of. A runner error then becomes a
 * failed InstallResult, and a success becomes a message, some with the script's output appended.
 */
#include "commands/config/file_lock.hpp"
#include "commands/installer/installer.hpp"
#include "commands/installer/outcome.hpp"
#include "commands/installer/scripts.hpp"
#include "core/log.hpp"
#include "utils/shell.hpp"
#include "utils/text.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::installer {

namespace shell = utils::shell;
namespace wsl = utils::wsl;

InstallResult install_wsl() {
    log::info(kTarget, "[安装] 安装 WSL");
    return outcome_of(shell::run_powershell_script(install_wsl_script()), "WSL 安装失败",
                      [](const std::string& out) { return "WSL 安装完成，请重启电脑。" + out; });
}

InstallResult install_ubuntu_distro() {
    log::info(kTarget, "[安装] 安装 Ubuntu 发行版");
    return outcome_of(
        shell::run_powershell_script(install_ubuntu_distro_script()), "安装 Ubuntu 发行版失败",
        [](const std::string& out) { return "Ubuntu 发行版安装完成。请运行 'wsl' 命令完成初始设置。\n" + out; });
}

InstallResult init_orvane_config() {
    log::info(kTarget, "[安装] 初始化 Orvane 配置");
    const auto distro = wsl::current_distro();
    // Without a distribution there is no agent home to write into.
    if (!distro) return failed("请先安装 WSL 发行版", "WSL 发行版未安装");
    const auto home = wsl::agent_home_dir(distro);
    // The configuration commands of this process change the same two files.
    const auto config_lock = config::lock_file(home + "/config.yaml");
    // Both lock objects are locals, so they last until the return and cover the whole script run.
    const auto env_lock = config::lock_file(home + "/.env");
    return outcome_of(shell::run_wsl_command(distro, init_config_script(home)), "配置初始化失败",
                      [](const std::string&) { return std::string("Orvane 配置初始化成功"); });
}

Result<InstallResult> setup_orvane_env() {
    log::info(kTarget, "[Orvane] 设置 Orvane 环境变量到 bashrc");
    auto out = shell::run_wsl_command(wsl::current_distro(), setup_env_script());
    if (!out) return fail("设置失败: " + out.error());
    // The script's output is only logged, never returned in the answer.
    log::info(kTarget, "[Orvane] bashrc 设置结果: {}", utils::text::trim(*out));
    return succeeded("Orvane 环境已配置，重新打开 WSL 终端后可直接使用 orvane 命令");
}

InstallResult update_orvane() {
    log::info(kTarget, "[更新] 更新 Orvane Agent");
    // On success the script's output is appended to the message so the user sees what it printed.
    return outcome_of(shell::run_wsl_command(wsl::current_distro(), update_script()), "更新失败",
                      [](const std::string& out) { return "Orvane Agent 更新成功！" + out; });
}

InstallResult uninstall_orvane() {
    log::info(kTarget, "[安装] 卸载 Orvane Agent");
    return outcome_of(shell::run_wsl_command(wsl::current_distro(), uninstall_script()), "卸载失败",
                      [](const std::string&) { return std::string("Orvane Agent 已卸载"); });
}

}  // namespace orvane_manager::commands::installer
