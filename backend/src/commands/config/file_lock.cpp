/*
 * Hands out one recursive mutex per path from a process-wide registry, creating it on first
 * request; the returned lock is taken only after the registry guard is released.
 */
#include "commands/config/file_lock.hpp"

#include <map>
#include <memory>
#include <string>

namespace orvane_manager::commands::config {

FileLock lock_file(std::string_view path) {
    static std::mutex registry_guard;
    // std::less<> lets find look up the string_view without building a string first.
    static std::map<std::string, std::unique_ptr<std::recursive_mutex>, std::less<>> registry;
    std::recursive_mutex* lock = nullptr;
    {
        std::lock_guard guard(registry_guard);
        auto it = registry.find(path);
        if (it == registry.end())
            it = registry.emplace(std::string(path), std::make_unique<std::recursive_mutex>()).first;
        lock = it->second.get();  // entries are never removed, so the pointer stays valid
    }
    return FileLock(*lock);
}

}  // namespace orvane_manager::commands::config
