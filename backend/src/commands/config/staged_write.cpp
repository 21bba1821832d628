/*
 * Turns a text into shell lines that each pass fits_wsl_command_line, runs those lines, and makes
 * random name parts. staged_lines measures every candidate line fully built by staged_line. It
 * shrinks or grows the byte budget of the next piece from that answer. run_staged stops at the
 * first failing line.
 */
#include "commands/config/staged_write.hpp"

#include <fmt/format.h>

#include <random>

#include "utils/quote.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::config {

namespace {

// `A && { B; } || { C; false; }` runs the cleanup when either the prelude or the write (with the
// finish, on the last piece) fails. The trailing false keeps the line's status a failure. printf
// '%s' writes the piece without reading escapes in it.
std::string staged_line(const Staging& s, bool first, bool last, std::string_view piece) {
    // The first piece creates the file and refuses one that is already there.
    const auto word = utils::quote::bash_word(piece);
    const auto write = first ? fmt::format("( set -C; printf '%s' {} > {} )", word, s.file)
                             : fmt::format("printf '%s' {} >> {}", word, s.file);
    return fmt::format("{} && {{ {}{}; }} || {{ {}; false; }}", s.prelude, write, last ? " && " + s.finish : "",
                       s.cleanup);
}

}  // namespace

Result<std::vector<std::string>> staged_lines(const utils::shell::Distro& distro, const Staging& staging,
                                              std::string_view text) {
    std::vector<std::string> lines;
    // A piece of n bytes takes at least n/3 characters on the line and at most 4n.
    std::size_t size = utils::shell::kCommandLineLimit;
    std::size_t at = 0;
    // do-while, so an empty text still yields one line that creates the file and runs the finish.
    do {
        const auto rest = text.substr(at);
        for (;;) {
            const auto piece = utils::text::utf8_prefix(rest, size);
            const bool last = piece.size() == rest.size();
            auto line = staged_line(staging, lines.empty(), last, piece);
            if (utils::shell::fits_wsl_command_line(distro, line)) {
                lines.push_back(std::move(line));
                at += piece.size();
                // The next try starts at twice what just fit, at least 64 bytes, so one heavily
                // quoted piece does not shrink every later one. A 1000-byte fit tries 2000 next.
                size = std::max<std::size_t>(2 * piece.size(), 64);
                break;
            }
            if (piece.size() <= 4) return fail("写入失败: 命令行超出 Windows 的长度限制");
            // Shrinks by a quarter and rebuilds the line, e.g. 1000 → 750 → 562 bytes. It gives up
            // once a piece of at most four bytes still does not fit.
            size = piece.size() * 3 / 4;
        }
    } while (at < text.size());
    return lines;
}

Result<std::string> run_staged(const utils::shell::Distro& distro, const Staging& staging,
                               const std::vector<std::string>& lines, utils::shell::Secret secret) {
    Result<std::string> out = std::string();
    for (const auto& line : lines) {
        out = utils::shell::run_wsl_command(distro, line, secret);
        if (!out) {
            // With a single line there is no second cleanup run.
            if (lines.size() > 1)
                (void)utils::shell::run_wsl_command(distro, staging.prelude + " && " + staging.cleanup);
            return out;
        }
    }
    return out;
}

std::string staging_suffix() {
    std::random_device random;
    // Two draws shifted and XORed into 64 bits, printed zero-padded to exactly 16 hex digits.
    const std::uint64_t value = (std::uint64_t(random()) << 32) ^ random();
    return fmt::format("{:016x}", value);
}

}  // namespace orvane_manager::commands::config
