#pragma once
// The WSL context: the distribution list and the distribution user's home, each kept for the
// life of the process once a distribution answered (read again on each use until then), and
// the presence probes built on them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/shell.hpp"

namespace orvane_manager::utils::wsl {

inline constexpr std::string_view kTarget = "orvane_manager::utils::wsl";

// Pure: wsl.exe's UTF-16LE (characters below U+0100) or plain text, trimmed.
std::string decode_wsl_output(std::string_view bytes);
// Pure: the names of a decoded list, header lines and empty lines dropped.
std::vector<std::string> parse_distro_list(std::string_view decoded);
// Pure: whether "wsl --status" output says WSL is usable.
bool status_says_installed(std::string_view status_output);
// Pure: "Python 3.12.3\n" -> "3.12.3"; none for blank text.
std::optional<std::string> parse_python_version(std::string_view output);

std::vector<std::string> distro_list();
std::optional<std::string> current_distro();
// The agent home, "<WSL home>/.orvane"; the distribution matters only until a home is kept.
std::string agent_home_dir(const shell::Distro& distro);
// agent_home_dir of the current distribution.
std::string agent_home();

bool is_wsl_installed();
bool is_agent_installed(const shell::Distro& distro);
std::optional<std::string> python_version(const shell::Distro& distro);

}  // namespace orvane_manager::utils::wsl
