// The console commands: a visible console inside the distribution running one of the
// agent's interactive commands.
#include <fmt/format.h>

#include "commands/config/file_write.hpp"
#include "commands/diagnostics/console.hpp"
#include "commands/diagnostics/diagnostics.hpp"
#include "commands/diagnostics/platforms.hpp"
#include "core/log.hpp"
#include "platform/platform.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::diagnostics {

namespace {

// Consoles always name a distribution, WSL's first one or "Ubuntu" when it lists none.
std::string console_distro() { return utils::wsl::current_distro().value_or("Ubuntu"); }

}  // namespace

Result<void> open_wsl_terminal(const std::string& distro, const std::string& command) {
    // The command reaches the script as its own line, untouched by any quoting. A failed
    // write is reported, since the console would otherwise run an earlier script. Any process
    // of the distribution can put a link at the script's path in /tmp: a new file replaces it.
    const auto script = console_script(command);
    if (auto written = config::write_whole_file(distro, kConsoleScriptPath, script, config::FileAccess::new_file,
                                                utils::shell::Secret::no, here_document_marker(script));
        !written)
        return fail(fmt::format("无法打开终端: {}", written.error()));
    if (auto started = platform::start_visible_console("cmd", console_arguments(distro)); !started)
        return fail(fmt::format("无法打开终端: {}", started.error()));
    log::info(kTarget, "[终端] 已打开 WSL 终端运行: {}", command);
    return {};
}

Result<std::string> open_orvane_terminal() {
    log::info(kTarget, "[终端] 打开 Orvane 终端");
    if (auto opened = open_wsl_terminal(console_distro(), "orvane"); !opened) return fail(opened.error());
    return std::string("已打开 Orvane 终端");
}

Result<std::string> run_gateway_setup_command(const std::string& command) {
    log::info(kTarget, "[Gateway] 运行设置命令: {}", command);
    if (auto opened = open_wsl_terminal(console_distro(), command); !opened) return fail(opened.error());
    return fmt::format("已在终端中执行: {}", command);
}

Result<std::string> start_channel_login(const std::string& platform) {
    log::info(kTarget, "[诊断] 启动平台登录: {}", platform);
    const auto distro = console_distro();
    const Platform* p = find_platform(platform);
    if (!p) return fail(fmt::format("不支持的平台: {}", platform));
    if (auto opened = open_wsl_terminal(distro, std::string(p->setup_command)); !opened) return fail(opened.error());
    return fmt::format("已在终端中打开 {} 配置，请在终端中完成设置", platform);
}

}  // namespace orvane_manager::commands::diagnostics
