/*
 * Builds the text pieces for opening a console. They are the script that activates the agent's
 * environment before the command, an end marker for writing that script as a here-document, and
 * cmd's arguments for running it through wsl.
 */
#include "commands/diagnostics/console.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "utils/text.hpp"

namespace orvane_manager::commands::diagnostics {

std::string console_script(std::string_view command) {
    return fmt::format("source ~/.orvane/orvane-agent/.venv/bin/activate\n{}\nexec bash", command);
}

std::string here_document_marker(std::string_view content) {
    const auto lines = utils::text::split(content, '\n');
    std::string marker = "EOF";
    // Tries EOF, then EOF_1, EOF_2 and so on, until no whole line equals the marker.
    for (int n = 1; std::find(lines.begin(), lines.end(), marker) != lines.end(); ++n)
        marker = fmt::format("EOF_{}", n);
    return marker;
}

std::vector<std::string> console_arguments(std::string_view distro) {
    return {"/C", "start", "cmd", "/K", fmt::format("wsl -d {} bash {}", distro, kConsoleScriptPath)};
}

}  // namespace orvane_manager::commands::diagnostics
