#pragma once
// Messaging channels, consoles inside the distribution, the doctor's checks and system facts.
#include <optional>
#include <string>
#include <string_view>

#include "commands/diagnostics/channel_config.hpp"
#include "core/json.hpp"
#include "core/result.hpp"
#include "utils/shell.hpp"

namespace orvane_manager::commands::diagnostics {

inline constexpr std::string_view kTarget = "orvane_manager::commands::diagnostics";

// Messaging channels: one platform's lines of ".env".
std::optional<ChannelConfig> get_channel_config(const std::string& platform);
Result<std::string> save_channel_config(const ChannelConfig& config);
OrderedJson test_channel_connection(const std::string& platform);  // ChannelTestResult
std::string test_channel(const std::string& platform);

// One value of the environment file; none when missing, blank or unreadable.
std::optional<std::string> read_wsl_value(const utils::shell::Distro& distro, std::string_view env_path,
                                          std::string_view key);

// Consoles: the agent's interactive commands in a visible console of the distribution.
Result<void> open_wsl_terminal(const std::string& distro, const std::string& command);
Result<std::string> start_channel_login(const std::string& platform);
Result<std::string> run_gateway_setup_command(const std::string& command);
Result<std::string> open_orvane_terminal();

// Diagnostics.
OrderedJson run_doctor();       // five DoctorCheck in order
OrderedJson get_system_info();  // SystemInfo

}  // namespace orvane_manager::commands::diagnostics
