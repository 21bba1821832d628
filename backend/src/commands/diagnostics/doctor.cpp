// The doctor's five checks and the machine's facts; both only look.
#include "commands/diagnostics/diagnostics.hpp"
#include "commands/diagnostics/doctor_checks.hpp"
#include "commands/diagnostics/one_liners.hpp"
#include "core/log.hpp"
#include "platform/platform.hpp"
#include "utils/text.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::diagnostics {

namespace shell = utils::shell;
namespace wsl = utils::wsl;

// Runs the five probes in a fixed order (WSL, Python, agent, config file, API key) and returns
// their verdicts as a JSON array. Every probe runs even when an earlier one failed.
OrderedJson run_doctor() {
    log::info(kTarget, "[诊断] 运行诊断检查");
    const auto distro = wsl::current_distro();
    const auto home = wsl::agent_home_dir(distro);

    OrderedJson checks = OrderedJson::array();
    checks.push_back(to_json(wsl_check(wsl::is_wsl_installed())));
    checks.push_back(to_json(python_check(wsl::python_version(distro))));
    const bool agent_installed = wsl::is_agent_installed(distro);
    checks.push_back(
        to_json(agent_check(agent_installed, shell::run_wsl_command(distro, "orvane --version 2>/dev/null"))));
    checks.push_back(to_json(config_file_check(shell::run_wsl_command(distro, file_test_line(home + "/config.yaml")))));
    const auto env_test = shell::run_wsl_command(distro, file_test_line(home + "/.env"));
    // The key search runs only when the .env test answered yes. Otherwise it stays none, which
    // api_key_check reads as not configured.
    std::optional<Result<std::string>> key_search;
    if (answered_yes(env_test))
        key_search = shell::run_wsl_command(distro, presence_test_line("OPENROUTER_API_KEY", home + "/.env"));
    checks.push_back(to_json(api_key_check(env_test, key_search)));
    return checks;
}

// os and arch are fixed strings, and memory is never measured. The host name comes from cmd's
// hostname, trimmed, and is null when that run fails.
OrderedJson get_system_info() {
    log::info(kTarget, "[诊断] 获取系统信息");
    const auto hostname = shell::run_cmd_command("hostname");
    const unsigned cores = platform::processor_count();

    OrderedJson info = OrderedJson::object();
    info["os"] = "windows";
    info["arch"] = "x86_64";
    info["hostname"] = hostname ? OrderedJson(std::string(utils::text::trim(*hostname))) : OrderedJson(nullptr);
    // A core count of zero is reported as null.
    info["cpu_cores"] = cores > 0 ? OrderedJson(cores) : OrderedJson(nullptr);
    info["memory_gb"] = nullptr;
    return info;
}

}  // namespace orvane_manager::commands::diagnostics
