#pragma once
// The first steps of start-up, shared by the program and its test tools: the log file's
// path, its folder, the logger, the panic hook and the two start-up lines.
#include <filesystem>

namespace orvane_manager::core {

inline constexpr std::string_view kTarget = "orvane_manager";

// <profile>/.orvane-manager/logs/app.log, under "." when the profile folder is unknown.
std::filesystem::path log_file_path();

// Start-up steps 1 to 6.
void start_logging();

}  // namespace orvane_manager::core
