/*
 * Installs the agent inside the current WSL distribution by running its bash steps in order:
 * clone, virtual environment, packages, then verification. Most steps check the output for the
 * marker their line echoes. A runner error or a missing marker ends the call with a failed
 * InstallResult carrying the runner's error or the raw output.
 */
#include "commands/installer/installer.hpp"
#include "commands/installer/outcome.hpp"
#include "commands/installer/scripts.hpp"
#include "commands/installer/settings.hpp"
#include "core/log.hpp"
#include "utils/shell.hpp"
#include "utils/text.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::installer {

namespace shell = utils::shell;
namespace text = utils::text;

// One step after another; the first failing step ends the installation, and what the earlier
// steps made stays (a later call skips the clone because the checkout is there).
InstallResult install_orvane() {
    log::info(kTarget, "[安装] 安装 Orvane Agent");
    const auto distro = utils::wsl::current_distro();
    if (!distro)
        return failed("请先安装 WSL Ubuntu 并创建用户", "请运行: wsl --install -d Ubuntu，然后设置用户名和密码");
    // An existing install returns success at once, so a repeated call runs no step.
    if (utils::wsl::is_agent_installed(distro)) return succeeded("Orvane Agent 已安装");

    log::info(kTarget, "[安装] 克隆 Orvane Agent 仓库...");
    auto clone = shell::run_wsl_command(distro, clone_line(agent_repo_url()));
    if (!clone) return failed("克隆仓库失败，请检查 WSL 网络", clone.error());
    // A successful run is not enough here: only output containing CLONE_DONE counts as a cloned
    // checkout.
    if (!text::contains(*clone, "CLONE_DONE")) return failed("克隆仓库失败，可能是网络问题", *clone);
    log::info(kTarget, "[安装] 克隆成功");

    log::info(kTarget, "[安装] 创建虚拟环境...");
    // The venv output is not inspected, so only a runner error stops the installation at this
    // step.
    if (auto venv = shell::run_wsl_command(distro, kVenvLine); !venv) return failed("创建虚拟环境失败", venv.error());

    log::info(kTarget, "[安装] 安装 Python 依赖...");
    auto packages = shell::run_wsl_command(distro, kPackagesLine);
    if (!packages) return failed("安装依赖失败", packages.error());
    // Either marker counts. kPackagesLine echoes PIP_DONE after pip whatever pip's exit status, so
    // this branch is taken whenever the run returns output.
    if (text::contains(*packages, "PIP_DONE") || text::contains(*packages, "Successfully")) {
        log::info(kTarget, "[安装] 安装成功");
    } else if (auto fallback = shell::run_wsl_command(distro, kFallbackPackagesLine); !fallback) {
        return failed("安装依赖失败，请手动安装", *packages);
    }

    auto verify = shell::run_wsl_command(distro, kVerifyLine);
    if (!verify) return failed("验证安装失败", verify.error());
    // kVerifyLine prints VERIFY_FAILED only when the version command exits with a non-zero status.
    if (text::contains(*verify, "VERIFY_FAILED"))
        return failed("安装可能有问题，请查看上方手动安装步骤", "验证失败，请手动检查");
    return succeeded("Orvane Agent 安装成功！请在 WSL 中运行 'python -m orvane' 验证");
}

}  // namespace orvane_manager::commands::installer
