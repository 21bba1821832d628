#pragma once
// The gateway service commands: its state, control, logs and what the agent is doing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::service {

inline constexpr std::string_view kTarget = "orvane_manager::commands::service";

inline constexpr std::uint32_t kDefaultLogLines = 100;

struct ServiceStatus {
    bool running = false;
    std::optional<std::uint32_t> pid;  // the listener on the gateway port
};

// The record as the page reads it; the three figures are never measured and stay null.
OrderedJson to_json(const ServiceStatus& status);

Result<ServiceStatus> get_service_status();
Result<std::string> start_service();
Result<std::string> stop_service();
Result<std::string> restart_service();
Result<std::string> install_service();
Result<std::vector<std::string>> get_logs(std::optional<std::uint32_t> lines);
Result<std::string> get_wsl_ip();
Result<std::string> clean_logs();
std::string get_log_dir();
Result<std::vector<std::string>> get_running_tasks();
Result<std::vector<std::string>> get_orvane_work_process();

}  // namespace orvane_manager::commands::service
