#pragma once
// The skill records that the commands answer, and their JSON writers (keys in declaration order).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json.hpp"

namespace orvane_manager::commands::skills {

struct InstalledSkillEntry {
    std::string name;
    std::string description;
    std::string version;
    bool enabled = true;
    std::string source;
    Json config = nullptr;
};

struct BrowseSkillEntry {
    std::uint32_t index = 0;
    std::string name;
    std::string description;
    std::string source;
    std::string trust;
    bool installed = false;
};

struct SkillSearchEntry {
    std::string name;
    std::string description;
    std::string source;
    bool installed = false;
};

struct SkillDetail {
    std::string name;
    std::string description;
    std::string content;
    std::string source;
    std::optional<std::string> version;
    std::optional<std::string> author;
    std::optional<std::string> license;
};

// Skill counts per source, as a browse page's sources line gives them.
using SourceCounts = std::map<std::string, std::uint32_t>;

// One browsed page as written for the page; the mirror leaves `sources` out.
struct BrowseSkillsPage {
    std::vector<BrowseSkillEntry> skills;
    std::uint32_t page = 1;
    std::uint32_t total_pages = 1;
    std::uint32_t total_skills = 0;
    std::optional<SourceCounts> sources;
};

// Writes the key "skills" and the array of entries into `document`.
void serialize_skill_entries(OrderedJson& document, const std::vector<BrowseSkillEntry>& entries);

// The compact JSON texts that the listing commands answer.
std::string installed_list_document(const std::vector<InstalledSkillEntry>& entries);
std::string browse_page_document(const BrowseSkillsPage& page);
std::string search_document(const std::vector<SkillSearchEntry>& results);
std::string skill_detail_document(const SkillDetail& detail);

// The fixed fallback answers (not compact, as the page has always received them).
inline constexpr std::string_view kEmptySkillsList = R"({"skills": []})";
inline constexpr std::string_view kEmptySearch = R"({"results": []})";

}  // namespace orvane_manager::commands::skills
