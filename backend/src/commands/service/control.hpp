#pragma once
// Start, stop, restart and install of the gateway: one shape, four table rows.
#include <array>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orvane_manager::commands::service {

struct ControlAction {
    std::string_view verb;                          // the gateway sub-command
    std::string_view record;                        // logged first thing
    std::array<std::string_view, 2> success_words;  // either one in the output means success
    std::string_view answer;
    std::string_view failure_prefix;  // followed by the whole output
};

inline constexpr ControlAction kStart{"start", "[服务] 启动服务", {"started", "running"}, "服务已启动", "启动失败: "};
inline constexpr ControlAction kStop{"stop", "[服务] 停止服务", {"stopped", "inactive"}, "服务已停止", "停止失败: "};
inline constexpr ControlAction kRestart{
    "restart", "[服务] 重启服务", {"started", "running"}, "服务已重启", "重启失败: "};
inline constexpr ControlAction kInstall{
    "install", "[服务] 安装 systemd 服务", {"installed", "enabled"}, "服务已安装并启用", "安装失败: "};

// Pure: the answer for the merged output of a run that exited with code 0.
Result<std::string> judge_control_output(const ControlAction& action, std::string_view output);

// Logs, runs the action's one-liner in the current distribution and judges its output.
Result<std::string> run_control(const ControlAction& action);

}  // namespace orvane_manager::commands::service
