/*
 * Turns the raw text printed by the installer's probes into typed answers. Every reader treats a
 * runner error as the negative answer and trims the output before reading it. version_word serves
 * both the environment check and update_available, so both work on the same word.
 */
#include "commands/installer/readers.hpp"

#include "commands/installer/templates.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::installer {

namespace text = utils::text;

std::optional<std::string> trimmed_answer(const Result<std::string>& run) {
    if (!run) return std::nullopt;
    const auto trimmed = text::trim(*run);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::optional<std::string> version_word(std::string_view output) {
    const auto trimmed = text::trim(output);
    if (trimmed.empty()) return std::nullopt;
    // Example: "1.2.3" has no "v" and is returned whole. For "orvane v1.2.3 (py)", the word
    // "orvane" is skipped and "v1.2.3" is returned.
    if (!text::contains(trimmed, "v")) return std::string(trimmed);
    std::size_t i = 0;
    while (i < trimmed.size()) {
        while (i < trimmed.size() && text::is_space(trimmed[i])) ++i;
        const auto start = i;
        while (i < trimmed.size() && !text::is_space(trimmed[i])) ++i;
        if (i > start && trimmed[start] == 'v') return std::string(trimmed.substr(start, i - start));
    }
    // Reached when "v" appears only inside words: "orvane 1.0" gives none.
    return std::nullopt;
}

bool says_yes(const Result<std::string>& run) { return run && text::trim(*run) == "yes"; }

bool names_default_model(const Result<std::string>& run) {
    if (!run) return false;
    const auto line = text::trim(*run);
    // An empty quoted pair anywhere on the line, as in default: "", counts as no model.
    return line.starts_with("default:") && !text::contains(line, "\"\"");
}

bool holds_api_key(const Result<std::string>& run) {
    if (!run) return false;
    const auto line = text::trim(*run);
    // The placeholder check comes first, so a line holding kKeyPlaceholder is rejected before its
    // value is split.
    if (line.empty() || text::contains(line, kKeyPlaceholder)) return false;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    auto value = line.substr(equals + 1);
    // Example: "KEY=abc=def" keeps "abc" and gives true; "KEY= " trims to empty and gives false.
    if (const auto next = value.find('='); next != std::string_view::npos) value = value.substr(0, next);
    return !text::trim(value).empty();
}

namespace {

std::string_view without_v(std::string_view word) {
    if (word.starts_with('v')) word.remove_prefix(1);
    return word;
}

}  // namespace

bool update_available(std::string_view current_output, const std::optional<std::string>& latest) {
    if (!latest) return false;
    const auto current = version_word(current_output);
    const auto newest = version_word(*latest);
    // A missing latest release gives false, but either version failing to reduce gives true, so a
    // failed version probe still reports an update.
    if (!current || !newest) return true;
    // Example: "v1.2.0" and "1.2.0" are equal once the "v" is dropped, so no update. Any
    // difference, not only a newer release, gives true.
    return without_v(*current) != without_v(*newest);
}

}  // namespace orvane_manager::commands::installer
