#pragma once
// Serialises, within this process, the commands that read, change and write back the same
// file of the distribution ("orvane.json", "config.yaml", ".env"), so that two overlapping
// saves from the page both land. The lock is recursive: the shared writers (write_whole_file,
// upsert_env_value) take their file's lock themselves, and a longer read-modify-write may
// already hold it.
// When one task holds several, it takes them in this order: "orvane.json", then
// "config.yaml", then ".env".
#include <mutex>
#include <string_view>

namespace orvane_manager::commands::config {

using FileLock = std::unique_lock<std::recursive_mutex>;

// The lock of one file, by its path inside the distribution.
[[nodiscard]] FileLock lock_file(std::string_view path);

}  // namespace orvane_manager::commands::config
