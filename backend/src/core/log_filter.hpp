#pragma once
// The level filter: comma-separated directives, a bare level word or "target=level".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log.hpp"

namespace orvane_manager::log {

struct Directive {
    std::string target;  // empty: every target
    Level level;
};

struct Filter {
    std::vector<Directive> directives;
    std::vector<std::string> rejected;  // directives that could not be read

    Level max_level() const;
    // The most specific directive whose target is the record's target or a module above it.
    bool allows(Level level, std::string_view target) const;
};

std::optional<Level> parse_level(std::string_view word);
Filter parse_filter(std::string_view text);

}  // namespace orvane_manager::log
