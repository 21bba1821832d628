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

// ".NAME.XXXXXX" in the target's folder: same file system, so `mv` is a rename.
std::string temporary_template(std::string_view path) {
    const auto slash = path.rfind('/');
    const auto folder = slash == std::string_view::npos ? std::string_view(".") : path.substr(0, slash);
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return fmt::format("{}/.{}.XXXXXX", folder.empty() ? "" : folder, name);
}

}  // namespace

Result<std::string> whole_file_write_line(std::string_view path, std::string_view content, FileAccess access,
                                          std::string_view delimiter) {
    if (has_line(content, delimiter))
        return fail(fmt::format("写入失败: 内容中有一行正好是结束标记 {}", delimiter));
    const auto target = bash_word(path);
    return fmt::format(
        "tmp=$(mktemp {}) && cat > \"$tmp\" << '{}' && chmod {} \"$tmp\" && mv -f \"$tmp\" {} || {{ rm -f \"$tmp\"; "
        "false; }}\n{}\n{}",
        bash_word(temporary_template(path)), delimiter, access == FileAccess::owner_only ? "600" : "644", target,
        content, delimiter);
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
