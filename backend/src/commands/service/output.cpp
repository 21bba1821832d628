/*
 * Reads the output of the service one-liners into values. The status line is tested for the word
 * "running", and the port probe is checked as one decimal pid. Log, task and work-process output
 * become line lists. In the work-process view, tool calls are cut to their last word, runs to what
 * follows their last colon, and long lines to a byte limit.
 */
#include "commands/service/output.hpp"

#include <charconv>

#include "utils/text.hpp"

namespace orvane_manager::commands::service {

namespace text = utils::text;

namespace {
// Work-process lines longer than this many bytes are cut and end in "...".
constexpr std::size_t kWorkLineMaxBytes = 150;
}

bool status_says_running(std::string_view status_line) {
    // Also true for systemd's "active (running)" and for reports such as "not running".
    return text::contains(status_line, "running");
}

std::optional<std::uint32_t> listener_pid(std::string_view probe_output) {
    auto digits = text::trim(probe_output);
    // A leading "+" is dropped before the digit check, because from_chars does not accept a sign
    // for unsigned numbers.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    // Only ASCII digits pass, so a newline between several pids, a "-" or a space ends in none.
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint32_t pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // Catches overflow: "4294967296" passes the digit check but gives result_out_of_range here.
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return pid;
}

std::vector<std::string> log_lines(std::string_view output) {
    std::vector<std::string> kept;
    for (auto& line : text::lines(output))
        if (!text::trim(line).empty()) kept.push_back(std::move(line));
    return kept;
}

std::vector<std::string> task_lines(std::string_view output) {
    std::vector<std::string> kept;
    for (const auto& line : text::lines(output))
        if (!line.empty()) kept.emplace_back(text::trim(line));
    return kept;
}

std::string work_process_line(std::string_view line) {
    const auto t = text::trim(line);
    if (text::contains(t, "tool_call") || text::contains(t, "function_call")) {
        // Keeps the last space-separated word, for example "... tool_call web_search" gives
        // "web_search"; a line without spaces is kept whole.
        const auto space = t.rfind(' ');
        return std::string(space == std::string_view::npos ? t : t.substr(space + 1));
    }
    if (text::contains(t, "Executing") || text::contains(t, "Running")) {
        // Keeps the trimmed text after the last colon, so "Running: git pull" gives "git pull".
        const auto colon = t.rfind(':');
        return std::string(colon == std::string_view::npos ? t : text::trim(t.substr(colon + 1)));
    }
    // A 150-byte line is kept as it is; a 151-byte line is cut to at most 150 bytes plus "...".
    if (t.size() <= kWorkLineMaxBytes) return std::string(t);
    // Cut before a character that would not fit whole, so the text stays valid UTF-8.
    return std::string(text::utf8_prefix(t, kWorkLineMaxBytes)) + "...";
}

std::vector<std::string> work_process_lines(std::string_view output) {
    std::vector<std::string> mapped;
    for (const auto& line : text::lines(output))
        if (!line.empty()) mapped.push_back(work_process_line(line));
    return mapped;
}

}  // namespace orvane_manager::commands::service
