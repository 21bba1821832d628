// browse_mirror_skills: the one place where the back end itself goes to the network.
#include "commands/skills/commands.hpp"
#include "commands/skills/https_get.hpp"
#include "commands/skills/mirror.hpp"
#include "commands/skills/settings.hpp"
#include "commands/skills/skills.hpp"
#include "core/log.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::skills {

namespace {

// Renders the optional search as "Some(" plus its quoted form plus ")", or "None", for the request
// record.
std::string search_debug(const std::optional<std::string>& search) {
    return search ? "Some(" + utils::text::debug_quoted(*search) + ")" : "None";
}

}  // namespace

Result<std::string> browse_mirror_skills(std::uint32_t page, std::uint32_t size,
                                         const std::optional<std::string>& search) {
    log::info(kTarget, "[技能] 浏览镜像站: page={}, size={}, search={}", page, size, search_debug(search));
    const auto url = mirror_url(mirror_base_url(), page, size, search);
    log::info(kTarget, "[技能] 请求镜像站: {}", url);
    // The whole exchange is limited to 30 seconds; with no CA file from mirror_ca_file, the
    // system's store is used.
    const auto response = https_get(url, {.limit = std::chrono::seconds(30), .ca_file = mirror_ca_file()});
    using Failure = HttpsGetResult::Failure;
    // Checks run client, request, status, then body, so a non-2xx answer whose body broke off is
    // reported by its status.
    if (response.failure == Failure::client) return fail("创建 HTTP 客户端失败: " + response.error);
    if (response.failure == Failure::request) return fail("请求镜像站失败: " + response.error);
    // Any status outside 200 to 299 is turned into its "code phrase" text.
    if (response.status < 200 || response.status > 299)
        return fail("镜像站返回错误状态: " + status_text(response.status));
    if (response.failure == Failure::body) return fail("读取响应失败: " + response.error);

    // The body passes through utf8_lossy before parsing, and the logged length is that of the
    // converted text.
    const auto body = utils::text::utf8_lossy(response.body);
    log::info(kTarget, "[技能] 镜像站响应长度: {} 字符", body.size());
    Json answer;
    try {
        answer = Json::parse(body);
    } catch (const Json::exception& e) {
        // Invalid JSON fails with the parser's own message.
        return fail("解析 JSON 失败: " + std::string(e.what()));
    }
    // A failed listing only leaves every entry unmarked.
    const auto installed = installed_skill_names().value_or(std::vector<std::string>{});
    const auto result = mirror_page(answer, page, size, installed);
    log::info(kTarget, "[技能] 解析到 {} 个镜像站技能, 总数 {}", result.skills.size(), result.total_skills);
    return browse_page_document(result);
}

}  // namespace orvane_manager::commands::skills
