#include "commands/config/file_read.hpp"

#include <fmt/format.h>

#include "utils/quote.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::config {

namespace {

// Printed on standard error after a failure of the file, to tell it from a failed run.
constexpr std::string_view kReadFailed = "ORVANE_READ_FAILED";

}  // namespace

std::string file_read_line(std::string_view path) {
    // When the test for the file fails, cat tells why: only "no such file" means missing.
    return fmt::format(
        "f={0}; if [ -f \"$f\" ]; then cat -- \"$f\" || {{ echo {1} >&2; false; }}; "
        "elif [ -e \"$f\" ]; then printf '%s: 不是普通文件\\n' \"$f\" >&2; echo {1} >&2; false; "
        "else e=$(LC_ALL=C cat -- \"$f\" 2>&1 >/dev/null) || case \"$e\" in *'No such file or directory'*) ;; "
        "*) printf '%s\\n' \"$e\" >&2; echo {1} >&2; false ;; esac; fi",
        utils::quote::bash_word(path), kReadFailed);
}

std::expected<std::string, ReadFailure> read_agent_file(const utils::shell::Distro& distro, std::string_view path,
                                                        utils::shell::Secret secret) {
    auto out = utils::shell::run_wsl_command(distro, file_read_line(path), secret);
    if (out) return std::move(*out);
    const auto mark = out.error().find(kReadFailed);
    if (mark == std::string::npos) return std::unexpected(ReadFailure{false, out.error()});
    return std::unexpected(ReadFailure{true, std::string(utils::text::trim(out.error().substr(0, mark)))});
}

}  // namespace orvane_manager::commands::config
