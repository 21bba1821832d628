// The browse footer, "(N skills loaded, page P/T)", and the per-source counts line.
#include "commands/skills/parsers.hpp"
#include "commands/skills/skills.hpp"
#include "commands/skills/unicode_text.hpp"
#include "core/log.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::skills {

namespace {

// The text inside the last "(" and the first ")" after it; `who` names the reader in its records.
std::optional<std::string_view> last_group(std::string_view text, std::string_view who) {
    // rfind takes the last "(" so earlier bracketed text is passed over, and ")" is sought only
    // after it: "a (x) b (42 skills loaded, page 2/5)" gives "42 skills loaded, page 2/5".
    const auto open = text.rfind('(');
    if (open == std::string_view::npos) {
        log::info(kTarget, "[技能] {}: 未找到 '('", who);
        return std::nullopt;
    }
    const auto close = text.find(')', open + 1);
    if (close == std::string_view::npos) {
        log::info(kTarget, "[技能] {}: 未找到 ')'", who);
        return std::nullopt;
    }
    const auto inner = text.substr(open + 1, close - open - 1);
    log::info(kTarget, "[技能] {}: 括号内容: {}", who, inner);
    return inner;
}

}  // namespace

// The whole-text check is only a quick filter; the phrase must also sit inside the last group. "42
// skills loaded, page 2/5" puts the phrase at 3, so "42 " is trimmed and read as 42.
std::optional<std::uint32_t> parse_total_skills(std::string_view text) {
    constexpr std::string_view kLoaded = "skills loaded";
    constexpr std::string_view kWho = "parse_total_skills";
    if (!utils::text::contains(text, kLoaded)) return std::nullopt;
    const auto inner = last_group(text, kWho);
    if (!inner) return std::nullopt;
    const auto at = inner->find(kLoaded);
    if (at == std::string_view::npos) {
        log::info(kTarget, "[技能] {}: 不包含 'skills loaded'", kWho);
        return std::nullopt;
    }
    const auto number_text = inner->substr(0, at);
    log::info(kTarget, "[技能] {}: num_str: {}", kWho, number_text);
    // Text before the phrase that is empty or not a plain number gives none.
    const auto total = read_number(unicode_trim(number_text));
    if (!total) return std::nullopt;
    log::info(kTarget, "[技能] 解析 total_skills: {}", *total);
    return total;
}

// With the inner group "42 skills loaded, page 2/5", "page " is found, the rest "2/5" splits at
// the slash into "2" and "5", and the answer is (2, 5). Either half failing to read gives none.
std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_page_info(std::string_view text) {
    constexpr std::string_view kWho = "parse_page_info";
    if (!utils::text::contains(text, "page")) return std::nullopt;
    const auto inner = last_group(text, kWho);
    if (!inner) return std::nullopt;
    if (!utils::text::contains(*inner, "page")) {
        log::info(kTarget, "[技能] {}: 不包含 'page'", kWho);
        return std::nullopt;
    }
    if (!utils::text::contains(*inner, "/")) {
        log::info(kTarget, "[技能] {}: 不包含 '/'", kWho);
        return std::nullopt;
    }
    // The earlier checks accept bare "page"; this one needs the trailing space, which the offset 5
    // below skips.
    const auto at = inner->find("page ");
    if (at == std::string_view::npos) {
        log::info(kTarget, "[技能] {}: 未找到 'page '", kWho);
        return std::nullopt;
    }
    const auto page_part = inner->substr(at + 5);
    log::info(kTarget, "[技能] {}: page_part: {}", kWho, page_part);
    const auto slash = page_part.find('/');
    if (slash == std::string_view::npos) {
        log::info(kTarget, "[技能] {}: page_part 中未找到 '/'", kWho);
        return std::nullopt;
    }
    const auto page_text = page_part.substr(0, slash);
    // The total runs to the end of the group, so any text after the number makes it unreadable.
    const auto total_text = page_part.substr(slash + 1);
    log::info(kTarget, "[技能] {}: page_str={}, total_str={}", kWho, page_text, total_text);
    const auto page = read_number(unicode_trim(page_text));
    const auto total_pages = read_number(unicode_trim(total_text));
    if (!page || !total_pages) return std::nullopt;
    log::info(kTarget, "[技能] 解析 page={}, total_pages={}", *page, *total_pages);
    return std::pair{*page, *total_pages};
}

// "Sources: hub: 12, github: 3" drops everything up to the first colon, splits the rest at commas
// and records hub as 12 and github as 3.
void parse_sources_line(std::string_view line, SourceCounts& sources) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return;
    for (const auto& raw : utils::text::split(line.substr(colon + 1), ',')) {
        const auto piece = unicode_trim(raw);
        const auto at = piece.find(':');
        // The first colon of each piece divides name from count, so a name can hold no colon.
        if (at == std::string_view::npos) continue;
        const std::string name(unicode_trim(piece.substr(0, at)));
        const auto count = read_number(unicode_trim(piece.substr(at + 1)));
        // Pieces with an unreadable or zero count, or an empty name, add nothing.
        if (!count || *count == 0 || name.empty()) continue;
        sources[name] = *count;
        log::info(kTarget, "[技能] 解析来源: {} -> {}", name, *count);
    }
}

}  // namespace orvane_manager::commands::skills
