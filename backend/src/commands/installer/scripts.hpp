#pragma once
// Pure: the PowerShell scripts and the bash lines of the installer commands. Every value that
// reaches bash (the agent home, the two outside addresses) stands in one single-quoted word.
#include <string>
#include <string_view>

namespace orvane_manager::commands::installer {

// Windows side, through the PowerShell runner.
std::string install_wsl_script();
std::string install_ubuntu_distro_script();

// check_environment's probes of the agent's environment and home (H: the agent home).
inline constexpr std::string_view kAgentVersionLine =
    "$HOME/.orvane/orvane-agent/.venv/bin/orvane --version 2>/dev/null || echo ''";
inline constexpr std::string_view kOpenaiSdkLine =
    "source ~/.orvane/orvane-agent/.venv/bin/activate && pip show openai 2>/dev/null | grep Version | cut -d' ' -f2";
std::string folder_exists_line(std::string_view agent_home);
std::string default_model_line(std::string_view agent_home);
std::string api_key_line(std::string_view agent_home);  // its output is a key line: run it secret

// install_orvane's steps, each changing into its folder itself.
std::string clone_line(std::string_view repo_url);
inline constexpr std::string_view kVenvLine = "cd ~/.orvane/orvane-agent; python3 -m venv .venv 2>&1; echo VENV_DONE";
inline constexpr std::string_view kPackagesLine =
    "cd ~/.orvane/orvane-agent; source .venv/bin/activate; pip install -e '.[all]' 2>&1; echo PIP_DONE";
inline constexpr std::string_view kFallbackPackagesLine =
    "cd ~/.orvane/orvane-agent; source .venv/bin/activate; "
    "pip install anthropic openai pydantic pyyaml python-dotenv requests 2>&1";
inline constexpr std::string_view kVerifyLine =
    "cd ~/.orvane/orvane-agent; source .venv/bin/activate; python -m orvane --version 2>&1 || echo VERIFY_FAILED";

// The folders and the two first files of the agent home. A "config.yaml" or ".env" that is
// already there stays untouched; a missing one is written whole (temporary file, then mv).
std::string init_config_script(std::string_view agent_home);

std::string setup_env_script();
std::string update_script();
std::string uninstall_script();

// check_orvane_update: the agent's command from the search path, and the latest release's tag.
inline constexpr std::string_view kPathVersionLine = "orvane --version 2>/dev/null";
std::string release_tag_line(std::string_view release_api_url);

}  // namespace orvane_manager::commands::installer
