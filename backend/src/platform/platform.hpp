#pragma once
// The seam to the operating system: child processes, the user's profile folder, the
// processor count, the visible console, appends to a shared file, the local time and threads
// with a stack of a given size. posix.cpp and windows.cpp implement it.
#include <cstddef>
#include <ctime>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane_manager::platform {

struct ChildOutput {
    int exit_code = 0;
    std::string out;  // raw bytes of standard output
    std::string err;  // raw bytes of standard error
};

// Starts `program` (named without folder or extension) with `args`, without a console
// window and with empty standard input, and waits until it has ended and both output
// streams are read to their end. The error is the system's text when it cannot start.
std::expected<ChildOutput, std::string> run_child(std::string_view program, const std::vector<std::string>& args);

// Starts `program` in a new visible console and does not wait for it.
std::expected<void, std::string> start_visible_console(std::string_view program, const std::vector<std::string>& args);

// Where `program` would be found, in lookup order; empty when it is nowhere.
std::optional<std::filesystem::path> find_program(std::string_view program);

// The user's profile folder, when the system can tell it.
std::optional<std::filesystem::path> profile_folder();

// The number of logical processors.
unsigned processor_count();

// The folder of the running executable.
std::filesystem::path executable_folder();

// Opens `file` for appending only (created when missing), writes `text` with one system
// write and closes it, so records from several threads or processes never overwrite or
// split each other. False when the file cannot be opened or the write is short.
bool append_file(const std::filesystem::path& file, std::string_view text);

// `seconds` as the local calendar time (thread-safe).
std::tm local_time(std::time_t seconds);

// Runs `body` on a new thread whose stack holds `stack_size` bytes and waits for it to end.
// False, without running it, when the thread cannot be created.
bool run_with_stack(std::size_t stack_size, const std::function<void()>& body);

}  // namespace orvane_manager::platform
