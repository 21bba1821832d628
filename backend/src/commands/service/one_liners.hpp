#pragma once
// The bash one-liners of the gateway service commands: what runs inside the distribution.
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane_manager::commands::service {

// The gateway listens here; the agent's environment file sets the same port.
inline constexpr std::uint32_t kGatewayPort = 8642;

// "orvane gateway <verb>" inside the agent's virtual environment, error output merged.
std::string gateway_control_line(std::string_view verb);
// The first line of the agent's status report that names the state.
std::string gateway_status_line();
// The pid column of the listener on the gateway port.
std::string port_probe_line();
// The unit's journal, or the gateway's log file when journalctl fails.
std::string logs_line(std::uint32_t lines);
std::string wsl_ip_line();
// Removes the gateway's two log files under the agent home `agent_home`.
std::string clean_logs_line(std::string_view agent_home);
std::string running_tasks_line();
std::string work_process_source_line();

}  // namespace orvane_manager::commands::service
