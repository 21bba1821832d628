#pragma once
// Readers of the agent's skills output: the three box-drawn table grammars, the browse
// footer, the sources line and a skill's front matter. Pure apart from info records; they
// never fail: what they cannot read is skipped or left at its default.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/skills/records.hpp"

namespace orvane_manager::commands::skills {

// A decimal unsigned 32-bit number, one leading "+" allowed; none for anything else.
std::optional<std::uint32_t> read_number(std::string_view text);

// A row line split at every "│", each piece trimmed; the piece before the first bar is cell 0.
std::vector<std::string> row_cells(std::string_view line);

std::vector<InstalledSkillEntry> parse_skills_table(std::string_view text);

struct BrowseTable {
    std::vector<BrowseSkillEntry> entries;
    SourceCounts sources;
};
BrowseTable parse_browse_table(std::string_view text);

std::vector<SkillSearchEntry> parse_search_table(std::string_view text);

// Footer readers; they expect the browse output with every line feed made a blank.
std::optional<std::uint32_t> parse_total_skills(std::string_view text);
std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_page_info(std::string_view text);  // page, total_pages

// Adds the "name: count" pieces after the line's first colon to `sources`.
void parse_sources_line(std::string_view line, SourceCounts& sources);

struct FrontMatter {
    std::string description;
    std::string content;
    std::string source = "hub";
    std::optional<std::string> version;
    std::optional<std::string> author;
    std::optional<std::string> license;
};
FrontMatter parse_skill_front_matter(std::string_view text);

}  // namespace orvane_manager::commands::skills
