/*
 * Builds the bash one-liners the service commands run inside the distribution. Gateway
 * sub-commands run after activating the agent's virtual environment. The other lines probe the
 * port, read logs, the address and process lists. Only the log cleaner takes a path from outside,
 * quoted as one word.
 */
#include "commands/service/one_liners.hpp"

#include <fmt/format.h>

#include "utils/quote.hpp"

namespace orvane_manager::commands::service {

namespace {
constexpr std::string_view kActivate = "source ~/.orvane/orvane-agent/.venv/bin/activate";
}

std::string gateway_control_line(std::string_view verb) {
    // Because of &&, the gateway runs only when activation succeeds; 2>&1 merges errors into the
    // output that judge_control_output reads.
    return fmt::format("{} && orvane gateway {} 2>&1", kActivate, verb);
}

std::string gateway_status_line() {
    return fmt::format("{} && orvane gateway status 2>/dev/null | grep -E 'Active:|running' | head -1", kActivate);
}

// The port is matched as plain text equal to kGatewayPort. From a last column such as
// users:(("python",pid=1234,fd=5)), the second comma field is pid=1234 and the part after "=" is
// 1234.
std::string port_probe_line() {
    // The process column is the last one: "ss -tlnp" prints six columns, so a fixed "$7"
    // would always be empty and the pid never found.
    return "ss -tlnp 2>/dev/null | grep ':8642' | awk '{print $NF}' | cut -d',' -f2 | cut -d'=' -f2";
}

std::string logs_line(std::uint32_t lines) {
    // {0} is used twice, so both sources give the same count; the log file is read only when
    // journalctl exits with failure.
    return fmt::format(
        "journalctl --user -u orvane-gateway -n {0} --no-pager 2>/dev/null || tail -n {0} ~/.orvane/logs/gateway.log 2>/dev/null",
        lines);
}

std::string wsl_ip_line() { return "hostname -I | awk '{print $1}'"; }

std::string clean_logs_line(std::string_view agent_home) {
    using utils::quote::bash_word;
    const std::string logs = std::string(agent_home) + "/logs/";
    return fmt::format("rm -f {} {} 2>/dev/null", bash_word(logs + "gateway.log"), bash_word(logs + "gateway.err.log"));
}

std::string running_tasks_line() {
    // Keeps at most five processes and four command columns of each.
    return "ps aux | grep -E 'playwright|pip install|npm|cargo|git clone|wget|curl' | grep -v grep | "
           "awk '{print $11 \" \" $12 \" \" $13 \" \" $14}' | head -5";
}

std::string work_process_source_line() {
    // The ps listing runs only when the log pipeline's last command, tail -10, fails.
    return "tail -20 ~/.orvane/logs/agent.log 2>/dev/null | grep -E 'INFO|tool_call|function_call|Executing|Running' | "
           "tail -10 || ps aux | grep -E 'playwright|pip|npm|git|curl|wget' | grep -v grep | "
           "awk '{print $11 \" \" $12 \" \" $13}' | head -5";
}

}  // namespace orvane_manager::commands::service
