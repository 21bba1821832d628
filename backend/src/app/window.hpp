#pragma once
// The window layer: opens the context's one window with its page and the IPC bridge, and
// runs the event loop on the calling (main) thread until the window is closed.
#include "app/context.hpp"
#include "core/ipc.hpp"
#include "core/result.hpp"

namespace orvane_manager::app {

// The error is the window system's own text (no display, no web view).
Result<void> run_window(const Context& context, const core::Dispatcher& dispatcher, int& argc, char**& argv);

}  // namespace orvane_manager::app
