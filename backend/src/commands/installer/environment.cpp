/*
 * Builds the EnvironmentStatus by probing in layers: WSL, then the distribution, then the agent,
 * then its home folder. A missing distribution returns early, leaving every later field at its
 * default false or none. The model and key checks run only when the home folder exists.
 */
#include "commands/installer/installer.hpp"
#include "commands/installer/readers.hpp"
#include "commands/installer/scripts.hpp"
#include "core/log.hpp"
#include "utils/shell.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::installer {

namespace shell = utils::shell;
namespace wsl = utils::wsl;

EnvironmentStatus check_environment() {
    log::info(kTarget, "[环境] 检查系统环境");
    EnvironmentStatus s;
    s.wsl_installed = wsl::is_wsl_installed();
    log::info(kTarget, "[环境] WSL 已安装: {}", s.wsl_installed);
    if (s.wsl_installed) s.wsl_distro = wsl::current_distro();
    log::info(kTarget, "[环境] WSL 发行版: {}", shell::distro_debug(s.wsl_distro));
    // Without a distribution, none of the later probes can run.
    if (!s.wsl_distro) return s;
    const auto& distro = s.wsl_distro;

    s.python_version = wsl::python_version(distro);
    s.python_installed = s.python_version.has_value();

    s.orvane_installed = wsl::is_agent_installed(distro);
    if (s.orvane_installed) {
        // A runner error leaves orvane_version as none, and so does output with no word starting
        // with "v".
        if (auto out = shell::run_wsl_command(distro, kAgentVersionLine)) s.orvane_version = version_word(*out);
        s.openai_sdk_version = trimmed_answer(shell::run_wsl_command(distro, kOpenaiSdkLine));
    }

    const auto home = wsl::agent_home_dir(distro);
    s.config_dir_exists = says_yes(shell::run_wsl_command(distro, folder_exists_line(home)));
    if (s.config_dir_exists) {
        s.model_configured = names_default_model(shell::run_wsl_command(distro, default_model_line(home)));
        // Run as a secret because its output is the line holding the key.
        s.api_key_configured = holds_api_key(shell::run_wsl_command(distro, api_key_line(home), shell::Secret::yes));
        s.ai_configured = s.model_configured && s.api_key_configured;
    }
    // ready does not depend on ai_configured: an installed agent and an existing home folder are
    // enough.
    s.ready = s.orvane_installed && s.config_dir_exists;
    return s;
}

}  // namespace orvane_manager::commands::installer
