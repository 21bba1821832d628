#pragma once
// The panic record: "[time] PANIC: <description>" and "Backtrace: <trace>", appended to the
// log file and printed to standard error. Our own panic(), uncaught exceptions and fatal
// signals all end here.
#include <filesystem>
#include <source_location>
#include <string>
#include <string_view>

namespace orvane_manager::panic {

// The variable that turns stack-trace capture on ("1" or "full").
inline constexpr const char* kBacktraceVariable = "ORVANE_BACKTRACE";

// Installs the terminate handler and the fatal-signal handlers; `log_path` is computed anew per panic.
void install_hook(std::filesystem::path (*log_path)());

// Writes the panic record for `description` (the text after "PANIC: ").
void write_record(std::string_view description);

// "panicked at file:line:column" + (":\n" + message when there is one).
std::string describe(std::string_view file, unsigned line, unsigned column, std::string_view message);

std::string format_record(std::string_view time, std::string_view description, std::string_view backtrace);

std::string capture_backtrace();

[[noreturn]] void panic(std::string_view message, std::source_location where = std::source_location::current());

}  // namespace orvane_manager::panic
