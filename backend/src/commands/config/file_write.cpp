#include "commands/config/file_write.hpp"

#include <fmt/format.h>

#include "commands/config/file_lock.hpp"
#include "utils/quote.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::config {

using utils::quote::bash_word;

namespace {

bool has_line(std::string_view content, std::string_view line) {
    for (const auto& l : utils::text::split(content, '\n'))
        if (l == line) return true;
    return false;
}

// An existing file keeps its mode; files that hold keys are made owner-only whatever they were,
// and a file put in place of whatever was at the path is rw-r--r--.
std::string mode_line(FileAccess access) {
    if (access == FileAccess::owner_only) return "chmod 600 \"$tmp\"";
    if (access == FileAccess::new_file) return "chmod 644 \"$tmp\"";
    return "{ if [ -e \"$t\" ]; then chmod --reference=\"$t\" \"$tmp\"; else chmod 644 \"$tmp\"; fi; }";
}

// The target ($t) is the link's target when the path is a symbolic link, and must be a regular
// file when it is there; `mv -T` never moves the temporary file into a directory. A new file's
// target is the path itself, so that the rename replaces a link there, never the file it names.
std::string target_of(std::string_view path, FileAccess access) {
    if (access == FileAccess::new_file) return fmt::format("t={}", bash_word(path));
    return fmt::format("t=$(readlink -m -- {}) && {}", bash_word(path), regular_file_check("t"));
}

Staging whole_file_staging(std::string_view path, FileAccess access, std::string_view suffix) {
    return {
        .prelude = fmt::format("{} && tmp=\"${{t%/*}}/.${{t##*/}}.{}\"", target_of(path, access), suffix),
        .file = "\"$tmp\"",
        .finish = mode_line(access) + " && mv -f -T \"$tmp\" \"$t\"",
        .cleanup = "rm -f \"$tmp\"",
    };
}

}  // namespace

std::string regular_file_check(std::string_view var) {
    return fmt::format(
        "{{ [ ! -e \"${0}\" ] || [ -f \"${0}\" ] || {{ printf '%s: 不是普通文件\\n' \"${0}\" >&2; false; }}; }}", var);
}

Result<std::string> whole_file_write_line(std::string_view path, std::string_view content, FileAccess access,
                                          std::string_view delimiter) {
    if (has_line(content, delimiter)) return fail(fmt::format("写入失败: 内容中有一行正好是结束标记 {}", delimiter));
    // The temporary file ".NAME.XXXXXX" stands beside the target (same file system, so `mv`
    // is a rename).
    return fmt::format(
        "{} && tmp=$(mktemp \"${{t%/*}}/.${{t##*/}}.XXXXXX\") && cat > \"$tmp\" << '{}' && {} && "
        "mv -f -T \"$tmp\" \"$t\" || {{ [ -n \"${{tmp:-}}\" ] && rm -f \"$tmp\"; false; }}\n{}\n{}",
        target_of(path, access), delimiter, mode_line(access), content, delimiter);
}

Result<std::vector<std::string>> whole_file_write_lines(const utils::shell::Distro& distro, std::string_view path,
                                                        std::string_view content, FileAccess access,
                                                        std::string_view suffix) {
    return staged_lines(distro, whole_file_staging(path, access, suffix), std::string(content) + "\n");
}

Result<void> write_whole_file(const utils::shell::Distro& distro, std::string_view path, std::string_view content,
                              FileAccess access, utils::shell::Secret secret, std::string_view delimiter) {
    auto line = whole_file_write_line(path, content, access, delimiter);
    if (!line) return fail(line.error());
    const auto lock = lock_file(path);
    if (utils::shell::fits_wsl_command_line(distro, *line)) {
        if (auto out = utils::shell::run_wsl_command(distro, *line, secret); !out) return fail(out.error());
        return {};
    }
    const auto staging = whole_file_staging(path, access, staging_suffix());
    auto lines = staged_lines(distro, staging, std::string(content) + "\n");
    if (!lines) return fail(lines.error());
    if (auto out = run_staged(distro, staging, *lines, secret); !out) return fail(out.error());
    return {};
}

}  // namespace orvane_manager::commands::config
