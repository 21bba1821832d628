#pragma once
// The application context and the window: built after the log is running.
namespace orvane_manager::app {

// Builds the context, opens the window and runs the event loop until it closes.
int run(int argc, char** argv);

}  // namespace orvane_manager::app
