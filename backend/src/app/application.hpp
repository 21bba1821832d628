#pragma once
// The application context and the window: built after the log is running.
namespace orvane_manager::app {

// Start-up steps after the log: the host services and the dispatcher, the context (on its
// own thread), then the window and its event loop until the window closes.
int run(int argc, char** argv);

}  // namespace orvane_manager::app
