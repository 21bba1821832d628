/*
 * Sends each log record both to a log file and to standard error, gated by a filter that is
 * installed once. enabled() first compares the level with the atomic g_max_level, then asks
 * target_enabled(), which uses the installed Filter. write() stamps the message with the local
 * time, appends it to the file, and prints a trimmed copy. Until install() runs, g_max_level is
 * Off and g_logger is null, so every record is dropped.
 */
#include "core/log.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "core/log_filter.hpp"
#include "platform/platform.hpp"
#include "utils/text.hpp"

namespace orvane_manager::log {

// Starts at Off (0), so no level from Error (1) upward passes the fast check before installation.
std::atomic<int> g_max_level{static_cast<int>(Level::Off)};

namespace {

struct Logger {
    std::filesystem::path file;
    Filter filter;
};

// A null value means not installed; target_enabled and write both test it.
Logger* g_logger = nullptr;  // set once, never freed: records may come from any thread until exit
std::once_flag g_install_once;

}  // namespace

void install(std::filesystem::path file, std::string_view filter_text) {
    std::call_once(g_install_once, [&] {
        auto* logger = new Logger{std::move(file), parse_filter(filter_text)};
        // Filter parts that cannot be read are reported on standard error and skipped; the
        // remaining directives still apply.
        for (const auto& bad : logger->filter.rejected) {
            std::fprintf(stderr, "warning: invalid logging spec '%s', ignoring it\n", bad.c_str());
        }
        g_logger = logger;
        // Set after g_logger, so a record that passes the fast check finds the logger in place.
        g_max_level.store(static_cast<int>(logger->filter.max_level()));
    });
}

bool target_enabled(Level level, std::string_view target) { return g_logger && g_logger->filter.allows(level, target); }

std::string_view level_word(Level level) {
    switch (level) {
        case Level::Error: return "ERROR";
        case Level::Warn: return "WARN";
        case Level::Info: return "INFO";
        case Level::Debug: return "DEBUG";
        case Level::Trace: return "TRACE";
        case Level::Off: break;
    }
    // Off, and any value outside the enum, print as "OFF".
    return "OFF";
}

std::string format_line(std::string_view time, Level level, std::string_view message) {
    // Example: time "<t>", Warn and "disk full" give "[<t>] WARN - disk full\n".
    return fmt::format("[{}] {} - {}\n", time, level_word(level), message);
}

std::string local_time_now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Only the sub-second part is kept: 1234 ms since the last whole second gives 234, and 5 gives
    // 5, which is printed as "005".
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::tm local = platform::local_time(seconds);
    char buffer[32];
    // The pattern yields 19 characters, which fits the 32-byte buffer with its terminator.
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return fmt::format("{}.{:03}", buffer, millis);
}

void append_to_file(const std::filesystem::path& file, std::string_view text) {
    // Opened, appended with one write and closed per record; every failure is ignored.
    (void)platform::append_file(file, text);
}

void write(Level level, std::string_view /*target*/, std::string_view message) {
    if (!g_logger) return;
    const std::string line = format_line(local_time_now(), level, message);
    append_to_file(g_logger->file, line);
    // The standard-error copy is the trimmed line plus exactly one newline; the file gets the line
    // exactly as formatted.
    const std::string copy = std::string(utils::text::trim(line)) + "\n";
    std::fwrite(copy.data(), 1, copy.size(), stderr);
}

}  // namespace orvane_manager::log
