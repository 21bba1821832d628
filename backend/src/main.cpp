// Start-up: the log, the panic hook, the start lines; then the window and its event loop.
#include "app/application.hpp"
#include "core/startup.hpp"

int main(int argc, char** argv) {
    orvane_manager::core::start_logging();
    return orvane_manager::app::run(argc, argv);
}
