#pragma once
// Tasks handed to the window's thread from any thread: each becomes a message to a
// message-only window that the UI thread made, so it runs in the message loop (also while
// a message box or a resize runs its own loop).
#include <functional>

namespace orvane_manager::app::windows {

// Makes the message-only window; call once on the UI thread before the first post.
bool start_task_window();
// Destroys it; tasks posted later are dropped.
void stop_task_window();

void post_to_main(std::function<void()> task);

}  // namespace orvane_manager::app::windows
