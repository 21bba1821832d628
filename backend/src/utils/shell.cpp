/*
 * Runs cmd, wsl and powershell children through the platform layer and turns their results into
 * Result values with logging. run gathers the exit code and both streams, repaired to UTF-8, or
 * the reason the child could not start. On exit code 0 the runners answer standard output,
 * otherwise a failure carrying standard error, except that run_wsl_command_long also accepts a
 * failing exit whose standard error is empty. wsl_arguments builds the list both WSL runners pass,
 * and fits_wsl_command_line measures that same list.
 */
#include "utils/shell.hpp"

#include "core/log.hpp"
#include "platform/platform.hpp"
#include "utils/quote.hpp"
#include "utils/text.hpp"

namespace orvane_manager::utils::shell {

namespace {

struct Outcome {
    bool started = false;
    int exit_code = 0;
    std::string out, err;  // already converted to UTF-8
    std::string start_error;
};

// The start error is kept apart from err, so callers see why the program did not start rather than
// an empty error text.
Outcome run(std::string_view program, const std::vector<std::string>& args) {
    auto child = platform::run_child(program, args);
    Outcome o;
    if (!child) {
        o.start_error = "执行失败: " + child.error();
        return o;
    }
    o.started = true;
    o.exit_code = child->exit_code;
    o.out = text::utf8_lossy(child->out);
    o.err = text::utf8_lossy(child->err);
    return o;
}

// Only logged texts are hidden; the returned output and failure texts still carry the secret.
std::string_view shown(std::string_view text, Secret secret) {
    return secret == Secret::yes ? kSecretPlaceholder : text;
}

}  // namespace

std::vector<std::string> wsl_arguments(const Distro& distro, std::string_view command) {
    // "-e": wsl.exe starts bash with its arguments as given. After "--" it would hand the rest
    // of its command line to the distribution's default shell, whose own parse (variables,
    // backquotes, backslashes) would change the command before bash saw it.
    std::vector<std::string> args;
    if (distro) {
        args.emplace_back("-d");
        args.push_back(*distro);
    }
    // With distro Ubuntu and command ls the list is -d Ubuntu -e bash -c ls; without a distro the
    // first two are left out and wsl uses its default distribution.
    args.insert(args.end(), {"-e", "bash", "-c", std::string(command)});
    return args;
}

bool fits_wsl_command_line(const Distro& distro, std::string_view command) {
    // The empty path adds just its two quote characters; kProgramPathRoom reserves room for
    // wsl.exe's quoted path and the + 1 counts the closing NUL, so a line of 32,506 units fits and
    // 32,507 does not.
    const auto line = quote::windows_command_line("", wsl_arguments(distro, command));
    return text::utf16_length(line) + kProgramPathRoom + 1 <= kCommandLineLimit;
}

std::string distro_debug(const Distro& distro) { return distro ? "Some(" + text::debug_quoted(*distro) + ")" : "None"; }

Result<std::string> run_cmd_command(std::string_view command, Secret secret) {
    log::info(kTarget, "[Shell] 执行命令: {}", shown(command, secret));
    auto o = run("cmd", {"/C", std::string(command)});
    if (!o.started) return fail(o.start_error);
    if (o.exit_code == 0) {
        log::debug(kTarget, "[Shell] 输出: {}", shown(o.out, secret));
        return o.out;
    }
    log::warn(kTarget, "[Shell] 错误: {}", shown(o.err, secret));
    return fail(o.err);
}

Result<std::string> run_wsl_command(const Distro& distro, std::string_view command, Secret secret) {
    log::info(kTarget, "[Shell] 执行 WSL 命令: {} (distro: {})", shown(command, secret), distro_debug(distro));
    auto o = run("wsl", wsl_arguments(distro, command));
    if (!o.started) return fail(o.start_error);
    if (o.exit_code == 0) {
        log::debug(kTarget, "[Shell] WSL 输出: {}", shown(o.out, secret));
        return o.out;
    }
    log::warn(kTarget, "[Shell] WSL 错误: {}", shown(o.err, secret));
    return fail(o.err);
}

Result<std::string> run_powershell_script(std::string_view script) {
    log::info(kTarget, "[Shell] 执行 PowerShell 脚本");
    auto o = run("powershell", {"-NoProfile", "-ExecutionPolicy", "Bypass", "-Command", std::string(script)});
    if (!o.started) return fail(o.start_error);
    // Unlike the other runners, neither the script nor its output or error is logged.
    if (o.exit_code == 0) return o.out;
    return fail(o.err);
}

Result<std::string> run_wsl_command_long(const Distro& distro, std::string_view command) {
    // The figure is only written: like the other runners this one waits without a limit.
    log::info(kTarget, "[Shell] 执行 WSL 命令（超时 {}s）: {} (distro: {})", 120, command, distro_debug(distro));
    auto o = run("wsl", wsl_arguments(distro, command));
    if (!o.started) return fail(o.start_error);
    // Exit code 1 with an empty standard error returns standard output, possibly empty, as
    // success; the length is logged only for exit code 0.
    if (o.exit_code == 0 || o.err.empty()) {
        if (o.exit_code == 0) log::info(kTarget, "[Shell] WSL 输出长度: {} 字符", o.out.size());
        return o.out;
    }
    log::warn(kTarget, "[Shell] WSL 错误: {}", o.err);
    return fail(o.err);
}

}  // namespace orvane_manager::utils::shell
