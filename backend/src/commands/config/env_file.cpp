#include "commands/config/env_file.hpp"

#include <fmt/format.h>

#include "commands/config/agent_files.hpp"
#include "commands/config/file_lock.hpp"
#include "core/log.hpp"
#include "utils/quote.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::config {

namespace quote = utils::quote;

namespace {

// Printed by the upsert line when only the final chmod failed.
constexpr std::string_view kChmodFailed = "ORVANE_CHMOD_FAILED";

}  // namespace

std::optional<std::string> find_env_value(std::string_view content, std::string_view key) {
    const std::string prefix = std::string(key) + "=";
    for (const auto& line : utils::text::split(content, '\n'))
        if (line.starts_with(prefix))
            return std::string(utils::text::trim(std::string_view(line).substr(prefix.size())));
    return std::nullopt;
}

Result<void> check_env_setting(std::string_view key, std::string_view value) {
    // A carriage return counts: readers with universal newlines split lines there too.
    if (key.find_first_of("\r\n") != std::string_view::npos || value.find_first_of("\r\n") != std::string_view::npos)
        return fail("环境变量的键和值不能包含换行符");
    if (key.find('=') != std::string_view::npos) return fail("环境变量的键不能包含 \"=\"");
    return {};
}

std::string env_upsert_line(std::string_view path, std::string_view key, std::string_view value) {
    const auto file = quote::bash_word(path);
    const auto setting = std::string(key) + "=" + std::string(value);
    const auto pattern = quote::bash_word("^" + quote::grep_basic_pattern(key) + "=");
    const auto substitution = quote::bash_word("s/^" + quote::sed_pattern(key) + "=.*/" + quote::sed_replacement(key) +
                                               "=" + quote::sed_replacement(value) + "/");
    // grep finds the key's lines, sed replaces them (through a symbolic link, into its
    // target); otherwise the line is appended in one write, after a line feed when the file's
    // last line lacks one. A new file is created owner-only. The final chmod tightens an
    // existing file; its failure is reported on the output, since the value is written.
    return fmt::format(
        "umask 077; {{ grep -q {0} {1} && sed -i --follow-symlinks {2} {1} || {{ if [ -s {1} ] && [ -n \"$(tail -c1 {1})\" ]; "
        "then printf '\\n%s\\n' {3}; else printf '%s\\n' {3}; fi >> {1}; }}; }} && {{ chmod 600 {1} 2>&1 || echo {4}; }}",
        pattern, file, substitution, quote::bash_word(setting), kChmodFailed);
}

Result<void> upsert_env_value(const utils::shell::Distro& distro, std::string_view path, std::string_view key,
                              std::string_view value) {
    if (auto ok = check_env_setting(key, value); !ok) return ok;
    const auto lock = lock_file(path);
    auto out = utils::shell::run_wsl_command(distro, env_upsert_line(path, key, value), utils::shell::Secret::yes);
    if (!out) return fail(out.error());
    // The value is written; a file left readable by others is worth a warning, not a failure.
    if (out->find(kChmodFailed) != std::string::npos)
        log::warn(kTarget, "[配置] 无法将 {} 设为仅所有者可读写: {}", path,
                  utils::text::trim(out->substr(0, out->find(kChmodFailed))));
    return {};
}

}  // namespace orvane_manager::commands::config
