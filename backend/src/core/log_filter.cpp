/*
 * Reads a comma-separated filter text into directives and decides which records pass. Each part is
 * either a bare level, a bare target (all levels), or "target=level". Unreadable parts are set
 * aside in `rejected`. allows() picks the most specific directive covering the record's target and
 * compares levels against it.
 */
#include "core/log_filter.hpp"

#include <algorithm>

#include "utils/text.hpp"

namespace orvane_manager::log {

std::optional<Level> parse_level(std::string_view word) {
    // Level words match in any letter case, so "WARN" and "Warn" are both read.
    const std::string lower = utils::text::ascii_lower(word);
    if (lower == "off") return Level::Off;
    if (lower == "error") return Level::Error;
    if (lower == "warn") return Level::Warn;
    if (lower == "info") return Level::Info;
    if (lower == "debug") return Level::Debug;
    if (lower == "trace") return Level::Trace;
    return std::nullopt;
}

Filter parse_filter(std::string_view text) {
    Filter filter;
    for (const auto& raw : utils::text::split(text, ',')) {
        const std::string part{utils::text::trim(raw)};
        // Empty parts, as in "info,,net=debug" or a trailing comma, are skipped silently.
        if (part.empty()) continue;
        const auto eq = part.find('=');
        if (eq == std::string::npos) {
            if (auto level = parse_level(part)) {
                filter.directives.push_back({"", *level});
            } else {
                // A bare word that is no level names a target with every level enabled.
                filter.directives.push_back({part, Level::Trace});
            }
            continue;
        }
        const std::string target{utils::text::trim(part.substr(0, eq))};
        auto level = parse_level(utils::text::trim(part.substr(eq + 1)));
        // Both "=info" (no target) and "net=loud" (no level) are rejected.
        if (target.empty() || !level) {
            filter.rejected.push_back(part);
            continue;
        }
        filter.directives.push_back({target, *level});
    }
    // An empty text, or one with every part rejected, falls back to errors only for all targets.
    if (filter.directives.empty()) filter.directives.push_back({"", Level::Error});
    return filter;
}

Level Filter::max_level() const {
    int max = 0;
    // Gives the highest level any directive allows; g_max_level uses it as the fast cutoff.
    for (const auto& d : directives) max = std::max(max, static_cast<int>(d.level));
    return static_cast<Level>(max);
}

static bool covers(std::string_view directive_target, std::string_view target) {
    if (directive_target.empty()) return true;
    if (!target.starts_with(directive_target)) return false;
    // A prefix covers only whole path segments: "net" covers "net" and "net::http" but not
    // "network".
    return target.size() == directive_target.size() || target.substr(directive_target.size()).starts_with("::");
}

bool Filter::allows(Level level, std::string_view target) const {
    const Directive* best = nullptr;
    for (const auto& d : directives) {
        if (!covers(d.target, target)) continue;
        // Using >= makes a later directive win a tie: with "info,warn" the global level is Warn.
        if (!best || d.target.size() >= best->target.size()) best = &d;
    }
    // With no covering directive the record is refused, as with "net=debug" and the target "db".
    return best && static_cast<int>(level) <= static_cast<int>(best->level);
}

}  // namespace orvane_manager::log
