#pragma once
// A fixed pool of worker threads for the asynchronous commands. Tasks run detached: nothing
// joins them, and a task waits for a free worker when all are busy.
#include <functional>

namespace orvane_manager::core {

// Starts `task` on the process-wide pool (created on first use, at least four workers).
void spawn_task(std::function<void()> task);

}  // namespace orvane_manager::core
