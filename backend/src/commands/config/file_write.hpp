#pragma once
// Whole-file writes inside the distribution. The content goes through a quoted here-document
// (the shell expands nothing in it) into a temporary file beside the target, which `mv` then
// puts in place, all in one bash line: a failed write never leaves a truncated file. The file
// ends up holding the content followed by one line break, as "cat > FILE << 'EOF'" would write.
// A symbolic link is written through to its target, which keeps its mode.
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "utils/shell.hpp"

namespace orvane_manager::commands::config {

enum class FileAccess {
    standard,    // an existing file keeps its mode; a new one is rw-r--r--
    owner_only,  // always rw------- (files that hold keys)
};

// Pure: the bash line. Refused when a line of `content` is exactly `delimiter`, since that line
// would end the here-document and the rest would run as commands.
Result<std::string> whole_file_write_line(std::string_view path, std::string_view content, FileAccess access,
                                          std::string_view delimiter = "EOF");

// Runs the line in `distro` with the file's lock held (file_lock.hpp). The error is the
// runner's error text unchanged, or the refusal above.
Result<void> write_whole_file(const utils::shell::Distro& distro, std::string_view path, std::string_view content,
                              FileAccess access, utils::shell::Secret secret, std::string_view delimiter = "EOF");

}  // namespace orvane_manager::commands::config
