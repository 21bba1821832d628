#pragma once
// The four process runners. Each starts one child without a console window, waits for it
// without a time limit and answers its standard output (exit code 0) or its standard error.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace orvane_manager::utils::shell {

inline constexpr std::string_view kTarget = "orvane_manager::utils::shell";

// Marks a run whose command line or output holds a key, token or password: the runner
// then logs a placeholder in place of the command, output and error texts.
enum class Secret { no, yes };

using Distro = std::optional<std::string>;

Result<std::string> run_cmd_command(std::string_view command, Secret secret = Secret::no);
Result<std::string> run_wsl_command(const Distro& distro, std::string_view command, Secret secret = Secret::no);
Result<std::string> run_powershell_script(std::string_view script);
// For long agent listings: a failing exit with an empty standard error counts as success.
Result<std::string> run_wsl_command_long(const Distro& distro, std::string_view command);

// Pure halves, exposed for tests. The WSL arguments: ["-d", distro,] "-e", "bash", "-c", command.
std::vector<std::string> wsl_arguments(const Distro& distro, std::string_view command);
std::string distro_debug(const Distro& distro);  // None or Some("name")

// CreateProcessW takes a command line of at most 32,767 UTF-16 characters, its closing NUL
// included (longer ones fail with error 206 and start nothing). Room is kept for the quoted
// path of wsl.exe, which only the platform layer knows.
inline constexpr std::size_t kCommandLineLimit = 32767;
inline constexpr std::size_t kProgramPathRoom = 260;
// Pure: whether the WSL runners can start `command` in `distro` on Windows.
bool fits_wsl_command_line(const Distro& distro, std::string_view command);
inline constexpr std::string_view kSecretPlaceholder = "<已隐藏: 含密钥>";

}  // namespace orvane_manager::utils::shell
