/*
 * Turns the agent's skill command output into the answers the page gets. Listings, browse pages,
 * searches and details become documents built from parsed tables. Each browse or search entry is
 * marked installed when its name is among the installed names. Install and uninstall output is
 * judged by the words it contains.
 */
#include "commands/skills/answers.hpp"

#include <algorithm>
#include <array>

#include "commands/skills/parsers.hpp"
#include "commands/skills/skills.hpp"
#include "commands/skills/unicode_text.hpp"
#include "core/log.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::skills {

namespace {

// Exact, case-sensitive comparison of whole names, linear in the length of the list.
bool is_installed(const std::string& name, const std::vector<std::string>& installed) {
    return std::find(installed.begin(), installed.end(), name) != installed.end();
}

template <std::size_t N>
bool contains_any(std::string_view output, const std::array<std::string_view, N>& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return utils::text::contains(output, w); });
}

}  // namespace

// Blank means nothing is left after unicode_trim, so empty output is blank too.
bool is_blank(std::string_view output) { return unicode_trim(output).empty(); }

std::string listing_answer(std::string_view output) {
    // Checked first, so front() below never reads an empty view.
    if (is_blank(output)) return std::string(kEmptySkillsList);
    // Output that opens with { or [ is passed on as it is, without parsing.
    if (output.front() == '{' || output.front() == '[') return std::string(output);
    const auto entries = parse_skills_table(output);
    log::info(kTarget, "[技能] 解析到 {} 个技能", entries.size());
    return installed_list_document(entries);
}

std::vector<std::string> installed_names(std::string_view listing_output) {
    std::vector<std::string> names;
    for (auto& entry : parse_skills_table(listing_output)) names.push_back(std::move(entry.name));
    return names;
}

std::string browse_answer(std::string_view output, const std::vector<std::string>& installed) {
    // Totals and page numbers are read from the output with line breaks turned into spaces; the
    // table is read from the original lines.
    const auto flat = utils::text::replace_all(output, "\n", " ");
    BrowseSkillsPage page;
    // A missing total reads as 0; missing page info leaves the page and page count at
    // BrowseSkillsPage's defaults.
    page.total_skills = parse_total_skills(flat).value_or(0);
    if (const auto pages = parse_page_info(flat)) std::tie(page.page, page.total_pages) = *pages;
    auto table = parse_browse_table(output);
    // Each entry is checked against the whole list, so 3 entries and 10 installed names take up to
    // 30 comparisons.
    for (auto& entry : table.entries) entry.installed = is_installed(entry.name, installed);
    log::info(kTarget, "[技能] 解析到 {} 个技能, 页 {} / {}", table.entries.size(), page.page, page.total_pages);
    page.skills = std::move(table.entries);
    page.sources = std::move(table.sources);
    return browse_page_document(page);
}

std::string search_answer(std::string_view output, const std::vector<std::string>& installed) {
    auto results = parse_search_table(output);
    for (auto& hit : results) hit.installed = is_installed(hit.name, installed);
    log::info(kTarget, "[技能] 搜索到 {} 个结果", results.size());
    return search_document(results);
}

std::string detail_answer(std::string_view name, std::string_view output) {
    auto fm = parse_skill_front_matter(output);
    // The detail takes the requested name, not one from the front matter.
    SkillDetail detail{std::string(name),     std::move(fm.description), std::move(fm.content), std::move(fm.source),
                       std::move(fm.version), std::move(fm.author),      std::move(fm.license)};
    return skill_detail_document(detail);
}

Result<std::string> install_outcome(std::string_view output) {
    // Plain substrings, so any word holding "done" counts as success.
    constexpr std::array<std::string_view, 4> kSuccess = {"Successfully", "Installed", "done", "✓"};
    if (contains_any(output, kSuccess)) return std::string("安装成功");
    // Checked after the success words, so output holding both counts as a plain success.
    if (utils::text::contains(output, "already installed")) return std::string("技能已安装");
    return fail("安装失败: " + std::string(output));
}

Result<std::string> uninstall_outcome(std::string_view output) {
    constexpr std::array<std::string_view, 4> kSuccess = {"Successfully", "Removed", "done", "✓"};
    // Uninstall has no "already" case: any output without these words is a failure carrying the
    // whole output.
    if (contains_any(output, kSuccess)) return std::string("移除成功");
    return fail("移除失败: " + std::string(output));
}

}  // namespace orvane_manager::commands::skills
