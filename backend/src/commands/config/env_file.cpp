#include "commands/config/env_file.hpp"

#include <fmt/format.h>

#include "commands/config/agent_files.hpp"
#include "commands/config/file_lock.hpp"
#include "commands/config/file_write.hpp"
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
    // Every character that common readers take as a line break (Python's splitlines among
    // them) would let a value start a setting of its own there.
    static constexpr std::string_view kBreaks[] = {"\n",   "\r",   "\v",       "\f",           "\x1c",
                                                   "\x1d", "\x1e", "\xc2\x85", "\xe2\x80\xa8", "\xe2\x80\xa9"};
    for (auto text : {key, value})
        for (auto line_break : kBreaks)
            if (text.find(line_break) != std::string_view::npos) return fail("环境变量的键和值不能包含换行符");
    if (key.find('=') != std::string_view::npos) return fail("环境变量的键不能包含 \"=\"");
    return {};
}

Staging env_upsert_staging(std::string_view path, std::string_view key, std::string_view suffix) {
    const auto pattern = quote::bash_word("^" + quote::grep_basic_pattern(key) + "=");
    // sed's "e" puts the staged line in place of the key's line, its line break dropped, so a
    // last line without one stays without.
    const auto replace = quote::bash_word("/^" + quote::sed_pattern(key) + "=/s/.*/cat \"$S\"/e");
    // Bytes, whatever the locale: under UTF-8, sed's ".*" stops at a byte that is not UTF-8.
    // The setting waits in the staged file $s beside the target $t (a symbolic link's target).
    // grep tells the three cases apart: the key's lines are replaced by sed; a file without the key gets the line appended in one write, after a line feed when
    // its last line lacks one, and is cut back to its old size when the append fails (a full
    // disk); a file grep cannot read is an error. A new file is created owner-only; the final
    // chmod tightens an existing one, and its failure is reported on the output, since the
    // value is written.
    return {
        .prelude = fmt::format(
            "umask 077 && export LC_ALL=C && t=$(readlink -m -- {}) && {} && s=\"${{t%/*}}/.${{t##*/}}.{}\"",
            quote::bash_word(path), regular_file_check("t"), suffix),
        .file = "\"$s\"",
        .finish = fmt::format(
            "{{ if [ -e \"$t\" ]; then grep -q {0} \"$t\"; r=$?; else r=1; fi; case $r in "
            "0) [ -f \"$s\" ] && S=\"$s\" sed -i -e {1} \"$t\" ;; "
            "1) if [ -e \"$t\" ]; then n=$(wc -c < \"$t\"); else n=; fi; "
            "{{ if [ -s \"$t\" ] && [ -n \"$(tail -c1 \"$t\")\" ]; then printf '\\n'; fi; cat \"$s\"; }} >> \"$t\" || "
            "{{ if [ -n \"$n\" ]; then truncate -s \"$n\" \"$t\"; else rm -f \"$t\"; fi; false; }} ;; "
            "*) false ;; esac; }} && rm -f \"$s\" && {{ chmod 600 \"$t\" 2>&1 || echo {2}; }}",
            pattern, replace, kChmodFailed),
        .cleanup = "rm -f \"$s\"",
    };
}

Result<std::vector<std::string>> env_upsert_lines(const utils::shell::Distro& distro, std::string_view path,
                                                  std::string_view key, std::string_view value,
                                                  std::string_view suffix) {
    return staged_lines(distro, env_upsert_staging(path, key, suffix),
                        std::string(key) + "=" + std::string(value) + "\n");
}

Result<void> upsert_env_value(const utils::shell::Distro& distro, std::string_view path, std::string_view key,
                              std::string_view value) {
    if (auto ok = check_env_setting(key, value); !ok) return ok;
    const auto lock = lock_file(path);
    const auto suffix = staging_suffix();
    const auto staging = env_upsert_staging(path, key, suffix);
    auto lines = env_upsert_lines(distro, path, key, value, suffix);
    if (!lines) return fail(lines.error());
    auto out = run_staged(distro, staging, *lines, utils::shell::Secret::yes);
    if (!out) return fail(out.error());
    // The value is written; a file left readable by others is worth a warning, not a failure.
    if (out->find(kChmodFailed) != std::string::npos)
        log::warn(kTarget, "[配置] 无法将 {} 设为仅所有者可读写: {}", path,
                  utils::text::trim(out->substr(0, out->find(kChmodFailed))));
    return {};
}

}  // namespace orvane_manager::commands::config
