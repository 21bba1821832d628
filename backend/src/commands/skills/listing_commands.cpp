// The commands that read the agent's skills: installed list, hub browse and search, details.
#include "commands/skills/agent_lines.hpp"
#include "commands/skills/agent_run.hpp"
#include "commands/skills/answers.hpp"
#include "commands/skills/commands.hpp"
#include "commands/skills/records.hpp"
#include "commands/skills/skills.hpp"
#include "core/log.hpp"

namespace orvane_manager::commands::skills {

// The answer comes from listing_answer: the fallback for blank output, the agent's own JSON, or
// the table as a document.
Result<std::string> get_skills_list() {
    log::info(kTarget, "[技能] 获取技能列表...");
    auto output = run_agent(kListLine);
    if (!output) return fail(output.error());
    log::info(kTarget, "[技能] 原始输出长度: {} 字符", output->size());
    return listing_answer(*output);
}

// No records and no caching; every browse or search that reaches the marking step runs the list
// command again.
Result<std::vector<std::string>> installed_skill_names() {
    auto output = run_agent(kListLine);
    if (!output) return fail(output.error());
    return installed_names(*output);
}

Result<std::string> browse_skills(std::uint32_t page, std::uint32_t size, const std::string& source) {
    log::info(kTarget, "[技能] 浏览 Hub: page={}, size={}, source={}", page, size, source);
    auto output = run_agent_long(browse_line(page, size, source));
    if (!output) return fail(output.error());
    log::info(kTarget, "[技能] 浏览输出长度: {} 字符", output->size());
    // Blank browse output answers the fixed empty page without the second, listing run.
    if (is_blank(*output)) return std::string(kEmptyBrowsePage);
    // A failed listing fails the whole browse, unlike the mirror browse, which goes on with
    // nothing marked.
    auto installed = installed_skill_names();
    if (!installed) return fail(installed.error());
    return browse_answer(*output, *installed);
}

Result<std::string> search_hub_skills_impl(const std::string& query, const std::string& source, std::uint32_t limit) {
    log::info(kTarget, "[技能] 搜索 Hub: query={}, source={}, limit={}", query, source, limit);
    auto output = run_agent_long(search_line(query, source, limit));
    if (!output) return fail(output.error());
    log::info(kTarget, "[技能] 搜索输出长度: {} 字符", output->size());
    // Blank search output short-circuits the same way, skipping the listing run.
    if (is_blank(*output)) return std::string(kEmptySearch);
    auto installed = installed_skill_names();
    if (!installed) return fail(installed.error());
    return search_answer(*output, *installed);
}

// The plain search always asks every source, capped at 20 results.
Result<std::string> search_skills(const std::string& query) { return search_hub_skills_impl(query, "all", 20); }

Result<std::string> search_hub_skills(const std::string& query, const std::string& source, std::uint32_t limit) {
    return search_hub_skills_impl(query, source, limit);
}

Result<std::string> inspect_skill(const std::string& name) {
    log::info(kTarget, "[技能] 查看技能详情: {}", name);
    // A name that check_skill_name rejects returns before the agent runs, so it never reaches the
    // command line.
    ORVANE_TRY(check_skill_name(name));
    auto output = run_agent(inspect_line(name));
    if (!output) return fail(output.error());
    log::info(kTarget, "[技能] 详情输出长度: {} 字符", output->size());
    // Blank inspect output counts as a missing skill; detail_answer expects non-blank output.
    if (is_blank(*output)) return fail("技能不存在或无法获取详情");
    return detail_answer(name, *output);
}

}  // namespace orvane_manager::commands::skills
