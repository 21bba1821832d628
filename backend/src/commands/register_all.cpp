/*
 * Fills the dispatcher with every module's commands by calling the six module registrations in
 * turn.
 */
#include "commands/register_all.hpp"

namespace orvane_manager::commands {

void register_all(core::Dispatcher& dispatcher) {
    register_process(dispatcher);
    register_config(dispatcher);
    register_installer(dispatcher);
    register_service(dispatcher);
    register_diagnostics(dispatcher);
    register_skills(dispatcher);
}

}  // namespace orvane_manager::commands
