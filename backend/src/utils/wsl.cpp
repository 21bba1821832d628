#include "utils/wsl.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/log.hpp"
#include "utils/text.hpp"

namespace orvane_manager::utils::wsl {

namespace {

constexpr std::string_view kHeaderChinese = "适用于 Linux 的 Windows 子系统";
constexpr std::string_view kHeaderEnglish = "Windows Subsystem for Linux";

bool looks_utf16le(std::string_view b) {
    if (b.size() < 2 || b[1] != '\0') return false;
    for (std::size_t i = 1; i < b.size(); i += 2)
        if (b[i] != '\0') return false;
    return true;
}

void append_latin1(std::string& out, unsigned char c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A process-wide value that is kept from the first fill that `good` accepts, and filled again on
// the next use until then: a distribution installed while the program runs (WSL lists none until
// its first start) becomes known without a restart. One fill runs at a time; callers that waited
// for it take its answer instead of starting another. A kept value is read without the lock.
template <class T>
class KeptOnceGood {
public:
    template <class Fill, class Good>
    T get(Fill fill, Good good) {
        if (kept_.load(std::memory_order_acquire)) return value_;
        const auto seen = fills_.load(std::memory_order_acquire);
        std::lock_guard lock(mutex_);
        if (kept_.load(std::memory_order_relaxed) || fills_.load(std::memory_order_relaxed) != seen) return value_;
        value_ = fill();
        fills_.fetch_add(1, std::memory_order_release);
        if (good(value_)) kept_.store(true, std::memory_order_release);
        return value_;
    }

private:
    std::mutex mutex_;
    std::atomic<bool> kept_{false};
    std::atomic<std::uint64_t> fills_{0};
    T value_{};
};

}  // namespace

std::string decode_wsl_output(std::string_view bytes) {
    if (!looks_utf16le(bytes)) return std::string(text::trim(bytes));
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 2) append_latin1(out, static_cast<unsigned char>(bytes[i]));
    return std::string(text::trim(out));
}

std::vector<std::string> parse_distro_list(std::string_view decoded) {
    std::vector<std::string> names;
    for (const auto& raw : text::lines(decoded)) {
        const auto line = text::trim(raw);
        if (line.empty() || text::contains(line, kHeaderChinese) || text::contains(line, kHeaderEnglish)) continue;
        names.emplace_back(line);
    }
    return names;
}

bool status_says_installed(std::string_view out) {
    return !text::contains(out, "WSL 2 is not installed") &&
           !text::contains(out, "适用于 Linux 的 Windows 子系统没有已安装的分发版");
}

std::optional<std::string> parse_python_version(std::string_view output) {
    const auto trimmed = text::trim(output);
    if (trimmed.empty()) return std::nullopt;
    return std::string(text::trim(text::replace_all(trimmed, "Python ", "")));
}

std::vector<std::string> distro_list() {
    static KeptOnceGood<std::vector<std::string>> list;
    return list.get(
        [] {
            log::info(kTarget, "[WSL] 获取 WSL 发行版列表（首次）");
            auto out = shell::run_cmd_command("wsl --list --quiet 2>&1");
            return out ? parse_distro_list(decode_wsl_output(*out)) : std::vector<std::string>{};
        },
        [](const auto& names) { return !names.empty(); });
}

std::optional<std::string> current_distro() {
    auto list = distro_list();
    if (list.empty()) return std::nullopt;
    return list.front();
}

std::string agent_home_dir(const shell::Distro& distro) {
    // None while no distribution answers: "/root" stands in, but is not kept.
    static KeptOnceGood<std::optional<std::string>> home;
    const auto found = home.get(
        [&]() -> std::optional<std::string> {
            // Quoted: unquoted, bash would split the folder's name and join it with one blank.
            auto out = shell::run_wsl_command(distro, "echo \"$HOME\"");
            if (!out) return std::nullopt;
            const auto trimmed = text::trim(*out);
            if (trimmed.empty()) return std::nullopt;
            return std::string(trimmed);
        },
        [](const auto& answer) { return answer.has_value(); });
    return found.value_or("/root") + "/.orvane";
}

std::string agent_home() { return agent_home_dir(current_distro()); }

bool is_wsl_installed() {
    log::info(kTarget, "[WSL] 检查 WSL 是否安装");
    auto out = shell::run_cmd_command("wsl --status 2>&1");
    return out && status_says_installed(*out);
}

bool is_agent_installed(const shell::Distro& distro) {
    auto out = shell::run_wsl_command(distro,
                                      "test -f \"$HOME/.orvane/orvane-agent/.venv/bin/orvane\" && echo yes || echo no");
    return out && text::trim(*out) == "yes";
}

std::optional<std::string> python_version(const shell::Distro& distro) {
    auto out = shell::run_wsl_command(distro, "python3 --version 2>/dev/null || echo ''");
    if (!out) return std::nullopt;
    return parse_python_version(*out);
}

}  // namespace orvane_manager::utils::wsl
