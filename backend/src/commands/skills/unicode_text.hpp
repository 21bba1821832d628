#pragma once
// Unicode-aware trimming and lower-casing for the agent's table cells and answers, which may
// carry no-break or ideographic spaces and non-ASCII letters.
#include <string>
#include <string_view>

namespace orvane_manager::commands::skills {

// Removes Unicode White_Space characters from both ends of valid UTF-8 text.
std::string_view unicode_trim(std::string_view s);

// Full Unicode lower-casing (multi-character mappings and the final sigma included).
std::string unicode_lower(std::string_view s);

}  // namespace orvane_manager::commands::skills
