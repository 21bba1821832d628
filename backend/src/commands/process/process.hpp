#pragma once
// The four environment probes exposed to the page.
#include <optional>
#include <string>
#include <vector>

namespace orvane_manager::commands::process {

inline constexpr std::string_view kTarget = "orvane_manager::commands::process";

bool check_wsl_installed();
std::vector<std::string> get_wsl_distributions();
bool check_orvane_installed();
std::optional<std::string> get_orvane_version();

}  // namespace orvane_manager::commands::process
