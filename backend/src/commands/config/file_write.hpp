#pragma once
// Whole-file writes inside the distribution. The content goes into a temporary file beside the
// target, which `mv` then puts in place: a failed write never leaves a truncated file. The
// file ends up holding the content followed by one line break, as "cat > FILE << 'EOF'" would
// write. A symbolic link is written through to its target, which keeps its mode. A target that
// is there but is no regular file (a directory, a named pipe) is refused and left as it was.
// FileAccess::new_file alone never follows a link: the rename replaces whatever is at the path.
#include <string>
#include <string_view>

#include "commands/config/staged_write.hpp"
#include "core/result.hpp"
#include "utils/shell.hpp"

namespace orvane_manager::commands::config {

enum class FileAccess {
    standard,    // an existing file keeps its mode; a new one is rw-r--r--
    owner_only,  // always rw------- (files that hold keys)
    // Always a new rw-r--r-- file in place of whatever is at the path, a link itself and not
    // the file it names: for a fixed path in a folder that every process can write to (/tmp).
    new_file,
};

// Pure: bash that fails, saying so on standard error, when the file named by the variable
// `var` is there and is no regular file.
std::string regular_file_check(std::string_view var);

// Pure: the write as one bash line, the content in a quoted here-document. Refused when a line
// of `content` is exactly `delimiter`, since that line would end the here-document and the
// rest would run as commands.
Result<std::string> whole_file_write_line(std::string_view path, std::string_view content, FileAccess access,
                                          std::string_view delimiter = "EOF");

// Pure: the same write staged in pieces (staged_write.hpp), the temporary file named with
// `suffix`; for content too long for one command line.
Result<std::vector<std::string>> whole_file_write_lines(const utils::shell::Distro& distro, std::string_view path,
                                                        std::string_view content, FileAccess access,
                                                        std::string_view suffix);

// Runs the write in `distro` with the file's lock held (file_lock.hpp): the one line when it
// fits a Windows command line, else the staged lines. The error is the runner's error text
// unchanged, or the refusal above.
Result<void> write_whole_file(const utils::shell::Distro& distro, std::string_view path, std::string_view content,
                              FileAccess access, utils::shell::Secret secret, std::string_view delimiter = "EOF");

}  // namespace orvane_manager::commands::config
