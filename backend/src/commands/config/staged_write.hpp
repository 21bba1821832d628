#pragma once
// Text too long for one command line reaches a file inside the distribution piece by piece.
// Windows starts no command line over 32,767 characters, and a whole-file write or a setting
// carries its text on the line: the first line creates a new file with the first piece, each
// further line appends one, and the last runs, in the same line, what then uses the file.
// Every line fits the limit whatever the text holds (quoting grows it up to four times).
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "utils/shell.hpp"

namespace orvane_manager::commands::config {

struct Staging {
    std::string prelude;  // an && chain that sets the variables each line needs
    std::string file;     // the staged file, as bash text ("$tmp")
    std::string finish;   // runs after the last piece
    std::string cleanup;  // runs when a line fails
};

// Pure: the lines for `distro`; one line when the whole text fits. Refused when not even one
// character fits beside the prelude and the finish.
Result<std::vector<std::string>> staged_lines(const utils::shell::Distro& distro, const Staging& staging,
                                              std::string_view text);

// Runs the lines in order and answers the last one's output. After a failure the cleanup runs
// once more on its own, since a line that could not start could not clean up.
Result<std::string> run_staged(const utils::shell::Distro& distro, const Staging& staging,
                               const std::vector<std::string>& lines, utils::shell::Secret secret);

// A name part that no other writer chooses (16 hex digits from the system's random source).
std::string staging_suffix();

}  // namespace orvane_manager::commands::config
