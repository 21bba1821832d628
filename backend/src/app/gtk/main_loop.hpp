#pragma once
// Hands work from any thread to the GTK main loop.
#include <functional>

namespace orvane_manager::app::gtk {

// Runs `task` on the main loop at its next idle moment.
void post_to_main(std::function<void()> task);

}  // namespace orvane_manager::app::gtk
