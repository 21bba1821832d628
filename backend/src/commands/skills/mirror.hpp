#pragma once
// The skills catalogue mirror: one page of its HTTPS listing as a browse page, entries of
// installed skills marked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/skills/records.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::skills {

Result<std::string> browse_mirror_skills(std::uint32_t page, std::uint32_t size,
                                         const std::optional<std::string>& search);

// Pure halves, exposed for tests.

// RFC 3986 percent-encoding: unreserved bytes stay, every other byte becomes %XX.
std::string percent_encode(std::string_view text);

// base + "/v1/skills?page=P&size=S", then "&search=" + the encoded search when it is not blank.
std::string mirror_url(std::string_view base, std::uint32_t page, std::uint32_t size,
                       const std::optional<std::string>& search);

// "404 Not Found"; "<unknown status code>" in place of the phrase for a code that has none.
std::string status_text(long code);

// The listing answer as a page (without sources), index counting on from the page's start.
BrowseSkillsPage mirror_page(const Json& answer, std::uint32_t page, std::uint32_t size,
                             const std::vector<std::string>& installed);

// Whole pages for `total` skills at `size` a page, at least 1.
std::uint32_t mirror_total_pages(std::uint32_t total, std::uint32_t size);

}  // namespace orvane_manager::commands::skills
