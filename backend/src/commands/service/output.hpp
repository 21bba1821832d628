#pragma once
// Readers of what the service one-liners print.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane_manager::commands::service {

// Whether the agent's status line names the gateway running.
bool status_says_running(std::string_view status_line);

// The listener's pid from the port probe: one unsigned 32-bit decimal number ("+" allowed)
// after trimming, or none (empty, several lines, other characters, overflow).
std::optional<std::uint32_t> listener_pid(std::string_view probe_output);

// Log lines in order: blank lines dropped, the others kept exactly (not trimmed).
std::vector<std::string> log_lines(std::string_view output);

// Process lines: zero-length lines skipped, the others trimmed (blank ones become "").
std::vector<std::string> task_lines(std::string_view output);

// One line of the agent's log, shortened for the chat's work-process view.
std::string work_process_line(std::string_view line);
std::vector<std::string> work_process_lines(std::string_view output);

}  // namespace orvane_manager::commands::service
