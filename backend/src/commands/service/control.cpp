/*
 * Runs one gateway control row: it logs the row's record, runs the row's gateway sub-command in
 * the current distribution, and turns the output into the row's answer or its failure text.
 */
#include "commands/service/control.hpp"

#include "commands/service/one_liners.hpp"
#include "commands/service/service.hpp"
#include "core/log.hpp"
#include "utils/shell.hpp"
#include "utils/text.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::service {

// Success when either of the row's two words appears anywhere in the output, for example kStop
// answers on "inactive"; otherwise the whole output follows the failure prefix.
Result<std::string> judge_control_output(const ControlAction& action, std::string_view output) {
    for (const auto word : action.success_words)
        if (utils::text::contains(output, word)) return std::string(action.answer);
    return fail(std::string(action.failure_prefix) + std::string(output));
}

Result<std::string> run_control(const ControlAction& action) {
    log::info(kTarget, "{}", action.record);
    auto out = utils::shell::run_wsl_command(utils::wsl::current_distro(), gateway_control_line(action.verb));
    // A failed run passes its error text on without being judged.
    if (!out) return fail(out.error());
    auto answer = judge_control_output(action, *out);
    if (answer && action.verb == kStart.verb) log::info(kTarget, "[服务] ✓ 启动成功");
    return answer;
}

}  // namespace orvane_manager::commands::service
