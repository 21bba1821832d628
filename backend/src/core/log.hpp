#pragma once
// The application log: one facade with five levels and a per-target filter.
// The level check happens before a message is built, so filtered records cost nothing.
#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace orvane_manager::log {

enum class Level : int { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// The variable that holds the level filter ("info" when unset).
inline constexpr const char* kFilterVariable = "ORVANE_LOG";

// Installs the logger once for the life of the process; later calls are ignored.
void install(std::filesystem::path file, std::string_view filter);

// The process-wide maximum level; a record above it is dropped before formatting.
extern std::atomic<int> g_max_level;

bool target_enabled(Level level, std::string_view target);

inline bool enabled(Level level, std::string_view target) {
    return static_cast<int>(level) <= g_max_level.load(std::memory_order_relaxed) && target_enabled(level, target);
}

// Writes one record (file append + trimmed standard-error copy).
void write(Level level, std::string_view target, std::string_view message);

// Appends text to a file with one write; failures are ignored (shared with the panic record).
void append_to_file(const std::filesystem::path& file, std::string_view text);

// Pure helpers, exposed for tests.
std::string_view level_word(Level level);
std::string format_line(std::string_view time, Level level, std::string_view message);
std::string local_time_now();

template <class... Args>
void record(Level level, std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    if (enabled(level, target)) write(level, target, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void error(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    record(Level::Error, target, format, std::forward<Args>(args)...);
}
template <class... Args>
void warn(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    record(Level::Warn, target, format, std::forward<Args>(args)...);
}
template <class... Args>
void info(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    record(Level::Info, target, format, std::forward<Args>(args)...);
}
template <class... Args>
void debug(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    record(Level::Debug, target, format, std::forward<Args>(args)...);
}
template <class... Args>
void trace(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    record(Level::Trace, target, format, std::forward<Args>(args)...);
}

}  // namespace orvane_manager::log
