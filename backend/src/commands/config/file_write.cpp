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

}  // namespace

Result<std::string> whole_file_write_line(std::string_view path, std::string_view content, FileAccess access,
                                          std::string_view delimiter) {
    if (has_line(content, delimiter)) return fail(fmt::format("写入失败: 内容中有一行正好是结束标记 {}", delimiter));
    // The target is the link's target when the path is a symbolic link; the temporary file
    // ".NAME.XXXXXX" stands beside it (same file system, so `mv` is a rename). An existing
    // file keeps its mode; files that hold keys are made owner-only whatever they were.
    const std::string mode =
        access == FileAccess::owner_only
            ? "chmod 600 \"$tmp\""
            : "{ if [ -e \"$t\" ]; then chmod --reference=\"$t\" \"$tmp\"; else chmod 644 \"$tmp\"; fi; }";
    return fmt::format(
        "t=$(readlink -m -- {}) && tmp=$(mktemp \"${{t%/*}}/.${{t##*/}}.XXXXXX\") && cat > \"$tmp\" << '{}' && {} && "
        "mv -f \"$tmp\" \"$t\" || {{ [ -n \"${{tmp:-}}\" ] && rm -f \"$tmp\"; false; }}\n{}\n{}",
        bash_word(path), delimiter, mode, content, delimiter);
}

Result<void> write_whole_file(const utils::shell::Distro& distro, std::string_view path, std::string_view content,
                              FileAccess access, utils::shell::Secret secret, std::string_view delimiter) {
    auto line = whole_file_write_line(path, content, access, delimiter);
    if (!line) return fail(line.error());
    const auto lock = lock_file(path);
    auto out = utils::shell::run_wsl_command(distro, *line, secret);
    if (!out) return fail(out.error());
    return {};
}

}  // namespace orvane_manager::commands::config
