#pragma once
// Whole-file reads inside the distribution. Only a missing file reads as blank text: any other
// failure (a file the distribution's user cannot read, a directory or a named pipe where the
// file should be, an error while reading) is a failed read, never an empty file, so that no
// command writes back what it did not read. A pipe is refused before it is opened: reading it
// would wait for a writer that never comes.
#include <expected>
#include <string>
#include <string_view>

#include "utils/shell.hpp"

namespace orvane_manager::commands::config {

struct ReadFailure {
    bool file = false;    // the file could not be read (else the run itself failed: no WSL, ...)
    std::string message;  // the file's own error, or the runner's error text
};

// Pure: the bash line that prints the file, nothing when it is missing.
std::string file_read_line(std::string_view path);

// The file's text, empty when it is missing.
std::expected<std::string, ReadFailure> read_agent_file(const utils::shell::Distro& distro, std::string_view path,
                                                        utils::shell::Secret secret);

}  // namespace orvane_manager::commands::config
