#pragma once
// Pure: what the installer's probes printed, read into the fields of its answers.
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orvane_manager::commands::installer {

// The trimmed output of a successful run; none for a runner error or blank output.
std::optional<std::string> trimmed_answer(const Result<std::string>& run);

// The agent's version from what its version command printed: with a "v" anywhere, the first
// white-space-separated word that begins with "v" (none when no word does); otherwise the whole
// trimmed output. None for blank output.
std::optional<std::string> version_word(std::string_view output);

// "yes" of the folder probe.
bool says_yes(const Result<std::string>& run);

// The first "  default:" line of config.yaml names a model: anything but the empty quoted value.
bool names_default_model(const Result<std::string>& run);

// The first key line of .env holds a key: not the placeholder, and a value between its first
// "=" and the next one (or the line's end).
bool holds_api_key(const Result<std::string>& run);

// Whether the latest release differs from the installed version, both reduced to their version
// word without a leading "v". An installed version that cannot be reduced counts as different.
bool update_available(std::string_view current_output, const std::optional<std::string>& latest);

}  // namespace orvane_manager::commands::installer
