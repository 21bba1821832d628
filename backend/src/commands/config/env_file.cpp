#include "commands/config/env_file.hpp"

#include <fmt/format.h>

#include "commands/config/file_lock.hpp"
#include "utils/quote.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::config {

namespace quote = utils::quote;

std::optional<std::string> find_env_value(std::string_view content, std::string_view key) {
    const std::string prefix = std::string(key) + "=";
    for (const auto& line : utils::text::split(content, '\n'))
        if (line.starts_with(prefix)) return std::string(utils::text::trim(std::string_view(line).substr(prefix.size())));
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
    const auto substitution = quote::bash_word("s/^" + quote::sed_pattern(key) + "=.*/" +
                                               quote::sed_replacement(key) + "=" + quote::sed_replacement(value) + "/");
    // grep finds the key's lines, sed replaces them; otherwise the line is appended, after a
    // line feed when the file's last line lacks one.
    return fmt::format(
        "{{ grep -q {0} {1} && sed -i {2} {1} || {{ [ -s {1} ] && [ -n \"$(tail -c1 {1})\" ] && echo >> {1}; "
        "printf '%s\\n' {3} >> {1}; }}; }} && chmod 600 {1}",
        pattern, file, substitution, quote::bash_word(setting));
}

Result<void> upsert_env_value(const utils::shell::Distro& distro, std::string_view path, std::string_view key,
                              std::string_view value) {
    if (auto ok = check_env_setting(key, value); !ok) return ok;
    const auto lock = lock_file(path);
    auto out = utils::shell::run_wsl_command(distro, env_upsert_line(path, key, value), utils::shell::Secret::yes);
    if (!out) return fail(out.error());
    return {};
}

}  // namespace orvane_manager::commands::config
