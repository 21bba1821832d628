// The commands that change the agent's skills: install, remove, enable and configure.
#include "commands/skills/agent_lines.hpp"
#include "commands/skills/agent_run.hpp"
#include "commands/skills/answers.hpp"
#include "commands/skills/commands.hpp"
#include "commands/skills/skills.hpp"
#include "core/log.hpp"

namespace orvane_manager::commands::skills {

Result<std::string> install_skill(const std::string& name, const std::string& source) {
    log::info(kTarget, "[技能] 安装技能: {} from {}", name, source);
    ORVANE_TRY(check_skill_name(name));
    auto output = run_agent(install_line(name));
    if (!output) return fail(output.error());
    log::info(kTarget, "[技能] 安装输出: {}", *output);
    return install_outcome(*output);
}

Result<std::string> uninstall_skill(const std::string& name) {
    log::info(kTarget, "[技能] 移除技能: {}", name);
    ORVANE_TRY(check_skill_name(name));
    auto output = run_agent(uninstall_line(name));
    if (!output) return fail(output.error());
    log::info(kTarget, "[技能] 移除输出: {}", *output);
    return uninstall_outcome(*output);
}

Result<std::string> toggle_skill(const std::string& name, bool enabled) {
    const std::string_view word = enabled ? "true" : "false";
    log::info(kTarget, "[技能] 切换技能状态: {} -> {}", name, word);
    ORVANE_TRY(check_skill_name(name));
    auto output = run_agent(toggle_line(name, enabled));
    if (!output) return fail(output.error());
    log::info(kTarget, "[技能] 切换输出: {}", *output);
    return std::string(enabled ? "已启用" : "已禁用");
}

Result<std::string> configure_skill(const std::string& name, const Json& config) {
    // Settings commonly hold API keys: the log names the skill and counts the settings, and
    // the run, whose command line carries them, is marked secret.
    const std::size_t settings = config.is_object() || config.is_array() ? config.size() : config.is_null() ? 0 : 1;
    log::info(kTarget, "[技能] 配置技能: {} ({} 项设置)", name, settings);
    ORVANE_TRY(check_skill_name(name));
    // Compact, object keys in ascending order (the sorted JSON flavour).
    const auto config_json = config.dump(-1, ' ', false, Json::error_handler_t::replace);
    auto output = run_agent(configure_line(name, config_json), utils::shell::Secret::yes);
    if (!output) return fail(output.error());
    log::info(kTarget, "[技能] 配置输出: {} 字节", output->size());
    return std::string("配置已保存");
}

}  // namespace orvane_manager::commands::skills
