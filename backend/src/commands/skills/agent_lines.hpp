#pragma once
// The bash lines that run the agent's skills and config sub-commands inside the distribution.
// Every value from the page is one single-quoted word; numbers and true/false are written bare.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orvane_manager::commands::skills {

// Its error stream dropped and an empty line printed on failure, so the line always succeeds.
inline constexpr std::string_view kListLine =
    "source ~/.orvane/orvane-agent/.venv/bin/activate && orvane skills list 2>/dev/null || echo ''";

// Pure: the agent reads a word that begins with "-" as an option ("-h" answers its usage), so
// a skill name from the page or the mirror is refused before it reaches a line.
Result<void> check_skill_name(std::string_view name);

std::string browse_line(std::uint32_t page, std::uint32_t size, std::string_view source);
std::string search_line(std::string_view query, std::string_view source, std::uint32_t limit);
std::string inspect_line(std::string_view name);
std::string install_line(std::string_view name);
std::string uninstall_line(std::string_view name);
std::string toggle_line(std::string_view name, bool enabled);
// `config_json` is the compact JSON text of the skill's settings.
std::string configure_line(std::string_view name, std::string_view config_json);

}  // namespace orvane_manager::commands::skills
