/*
 * Builds the bash lines for the agent's skill and config sub-commands. Each wraps its words in the
 * virtual environment's activation, with the error stream merged. Page values are quoted as single
 * words, while counts and booleans are formatted bare.
 */
#include "commands/skills/agent_lines.hpp"

#include <fmt/format.h>

#include "utils/quote.hpp"

namespace orvane_manager::commands::skills {

namespace {

using utils::quote::bash_word;

// The agent's virtual environment first, then the sub-command with its error stream joined.
std::string agent_line(std::string_view words) {
    // With &&, the agent does not run when activation fails; 2>&1 lets the answer readers see
    // error text as well.
    return fmt::format("source ~/.orvane/orvane-agent/.venv/bin/activate && orvane {} 2>&1", words);
}

}  // namespace

Result<void> check_skill_name(std::string_view name) {
    // Only a leading "-" is refused; an empty name passes.
    if (name.starts_with('-')) return fail(fmt::format("无效的技能名称: {}", name));
    return {};
}

std::string browse_line(std::uint32_t page, std::uint32_t size, std::string_view source) {
    // Page and size go in as bare numbers, for example page 2 and size 20 give "--page 2 --size
    // 20".
    return agent_line(fmt::format("skills browse --page {} --size {} --source {}", page, size, bash_word(source)));
}

std::string search_line(std::string_view query, std::string_view source, std::uint32_t limit) {
    return agent_line(
        fmt::format("skills search {} --source {} --limit {}", bash_word(query), bash_word(source), limit));
}

std::string inspect_line(std::string_view name) { return agent_line("skills inspect " + bash_word(name)); }

std::string install_line(std::string_view name) { return agent_line("skills install " + bash_word(name)); }

std::string uninstall_line(std::string_view name) { return agent_line("skills uninstall " + bash_word(name)); }

std::string toggle_line(std::string_view name, bool enabled) {
    // The flag is the bare word true or false after the quoted name.
    return agent_line(fmt::format("skills config {} {}", bash_word(name), enabled ? "true" : "false"));
}

std::string configure_line(std::string_view name, std::string_view config_json) {
    // The name sits inside the dotted key, for example "web" gives "skills.web.config", and the
    // whole key is then quoted as one word.
    const std::string key = "skills." + std::string(name) + ".config";
    return agent_line(fmt::format("config set {} {}", bash_word(key), bash_word(config_json)));
}

}  // namespace orvane_manager::commands::skills
