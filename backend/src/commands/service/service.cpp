/*
 * Implements the gateway service commands on the one-liners and readers. Each command runs one
 * line in the current distribution through a local helper, passes a failed run's error on, and
 * otherwise reads the output. Status takes two runs: the state line first, and the port probe only
 * when the state says running.
 */
#include "commands/service/service.hpp"

#include "commands/service/control.hpp"
#include "commands/service/one_liners.hpp"
#include "commands/service/output.hpp"
#include "core/log.hpp"
#include "utils/shell.hpp"
#include "utils/text.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::service {

namespace {

// Every command in this file goes through here; Secret::yes is passed for lines whose output may
// carry tokens.
Result<std::string> run(std::string_view command, utils::shell::Secret secret = utils::shell::Secret::no) {
    return utils::shell::run_wsl_command(utils::wsl::current_distro(), command, secret);
}

}  // namespace

OrderedJson to_json(const ServiceStatus& status) {
    OrderedJson record = OrderedJson::object();
    record["running"] = status.running;
    record["pid"] = status.pid;
    // The port is the fixed constant; the probe is not consulted for it.
    record["port"] = kGatewayPort;
    record["uptime_seconds"] = nullptr;
    record["memory_mb"] = nullptr;
    record["cpu_percent"] = nullptr;
    return record;
}

Result<ServiceStatus> get_service_status() {
    log::info(kTarget, "[服务] 获取服务状态");
    auto line = run(gateway_status_line());
    if (!line) return fail(line.error());
    ServiceStatus status;
    status.running = status_says_running(*line);
    // A gateway not reported as running is never probed, so its pid stays empty.
    if (status.running) {
        // A failed probe only leaves the pid unknown.
        if (auto probe = run(port_probe_line())) status.pid = listener_pid(*probe);
    }
    return status;
}

Result<std::string> start_service() { return run_control(kStart); }
Result<std::string> stop_service() { return run_control(kStop); }
Result<std::string> restart_service() { return run_control(kRestart); }
Result<std::string> install_service() { return run_control(kInstall); }

Result<std::vector<std::string>> get_logs(std::optional<std::uint32_t> lines) {
    // The gateway's lines may hold bot tokens in the addresses it calls.
    auto out = run(logs_line(lines.value_or(kDefaultLogLines)), utils::shell::Secret::yes);
    if (!out) return fail(out.error());
    return log_lines(*out);
}

Result<std::string> get_wsl_ip() {
    auto out = run(wsl_ip_line());
    if (!out) return fail(out.error());
    return std::string(utils::text::trim(*out));
}

Result<std::string> clean_logs() {
    // The line uses rm -f and drops errors, so missing log files still report the cleaned answer.
    auto out = run(clean_logs_line(utils::wsl::agent_home()));
    if (!out) return fail(out.error());
    return std::string("日志已清理");
}

// The agent home itself, not its logs subfolder.
std::string get_log_dir() { return utils::wsl::agent_home(); }

Result<std::vector<std::string>> get_running_tasks() {
    log::info(kTarget, "[任务] 获取正在执行的任务...");
    auto out = run(running_tasks_line());
    if (!out) return fail(out.error());
    // Empty output gives an empty list, not a failure.
    return task_lines(*out);
}

Result<std::vector<std::string>> get_orvane_work_process() {
    log::info(kTarget, "[工作过程] 获取 Orvane 工作过程...");
    auto out = run(work_process_source_line(), utils::shell::Secret::yes);  // the agent's log lines, as above
    if (!out) return fail(out.error());
    return work_process_lines(*out);
}

}  // namespace orvane_manager::commands::service
