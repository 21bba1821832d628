#pragma once
// Pure halves of opening a console inside the distribution: the start script and the command
// line of the console.
#include <string>
#include <string_view>
#include <vector>

namespace orvane_manager::commands::diagnostics {

inline constexpr std::string_view kConsoleScriptPath = "/tmp/orvane_cmd.sh";

// The script: the agent's environment activated, `command` as it was given, an interactive
// shell left behind.
std::string console_script(std::string_view command);

// A here-document end marker that no line of `content` equals.
std::string here_document_marker(std::string_view content);

// The arguments of "cmd" that open a new console running the script with wsl.
std::vector<std::string> console_arguments(std::string_view distro);

}  // namespace orvane_manager::commands::diagnostics
