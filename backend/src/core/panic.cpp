/*
 * Turns our own panic(), uncaught exceptions and the installed fatal signals into one panic
 * record. Every path goes through write_record, which joins the local time, a description and an
 * optional backtrace. It appends the record to the file given by the hook's path function, if one
 * is installed, and always prints it to standard error. panic() and the terminate handler then end
 * the process with code 101; the signal handler restores the default action and raises the signal
 * again.
 */
#include "core/panic.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <fmt/format.h>

#include "core/log.hpp"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
// Defined only when execinfo.h exists; otherwise capture_backtrace reports "<unsupported>".
#define ORVANE_HAVE_EXECINFO 1
#endif

namespace orvane_manager::panic {

namespace {

// Null until install_hook; until then records go to standard error only.
std::filesystem::path (*g_log_path)() = nullptr;

[[noreturn]] void on_terminate() {
    std::string message = "terminate called without an active exception";
    // With no active exception the default message stays.
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
            message = "unknown exception";
        }
    }
    write_record(fmt::format("panicked at <unknown>:\n{}", message));
    // _Exit skips atexit handlers and static destructors and ends the process at once.
    std::_Exit(101);
}

extern "C" void on_fatal_signal(int signal_number) {
    const char* name = signal_number == SIGSEGV   ? "SIGSEGV"
                       : signal_number == SIGABRT ? "SIGABRT"
                       : signal_number == SIGFPE  ? "SIGFPE"
                       : signal_number == SIGILL  ? "SIGILL"
                                                  : "signal";
    write_record(fmt::format("panicked at <unknown>:\nfatal signal {} ({})", signal_number, name));
    // Restores the default action before raising, so the process ends as that signal normally ends
    // it rather than coming back here.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

}  // namespace

void install_hook(std::filesystem::path (*log_path)()) {
    g_log_path = log_path;
    std::set_terminate(on_terminate);
    // Only these three signals are routed here; others keep their existing handlers.
    for (int s : {SIGSEGV, SIGFPE, SIGILL}) std::signal(s, on_fatal_signal);
}

std::string describe(std::string_view file, unsigned line, unsigned column, std::string_view message) {
    std::string text = fmt::format("panicked at {}:{}:{}", file, line, column);
    // With an empty message, only the location is given, with no trailing colon.
    if (!message.empty()) text += fmt::format(":\n{}", message);
    return text;
}

std::string format_record(std::string_view time, std::string_view description, std::string_view backtrace) {
    return fmt::format("[{}] PANIC: {}\nBacktrace: {}\n", time, description, backtrace);
}

std::string capture_backtrace() {
    const char* setting = std::getenv(kBacktraceVariable);
    // An unset variable, an empty value or "0" turns capture off; any other value turns it on.
    if (!setting || std::string_view(setting) == "0" || std::string_view(setting).empty()) return "<disabled>";
#ifdef ORVANE_HAVE_EXECINFO
    void* frames[64];
    // Collects at most 64 frames.
    const int count = ::backtrace(frames, 64);
    char** names = ::backtrace_symbols(frames, count);
    std::string text = "Backtrace [";
    for (int i = 0; i < count; ++i) {
        // The doubled braces print literal braces; for example, two frames give "Backtrace [{ fn:
        // "a" }, { fn: "b" }]". When symbol names are unavailable, each frame shows "?".
        text += fmt::format("{}{{ fn: \"{}\" }}", i ? ", " : "", names ? names[i] : "?");
    }
    // backtrace_symbols returns a single allocation, so one free releases it.
    std::free(names);
    return text + "]";
#else
    return "<unsupported>";
#endif
}

void write_record(std::string_view description) {
    const std::string record = format_record(log::local_time_now(), description, capture_backtrace());
    if (g_log_path) log::append_to_file(g_log_path(), record);
    std::fwrite(record.data(), 1, record.size(), stderr);
    // The extra newline leaves a blank line after each record on standard error.
    std::fputc('\n', stderr);
}

void panic(std::string_view message, std::source_location where) {
    // `where` defaults to the caller's location, so the record names the panic() call site.
    write_record(describe(where.file_name(), where.line(), where.column(), message));
    std::_Exit(101);
}

}  // namespace orvane_manager::panic
