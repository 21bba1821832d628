#include "commands/register_all.hpp"

namespace orvane_manager::commands {

void register_diagnostics(core::Dispatcher& /*dispatcher*/) {}

}  // namespace orvane_manager::commands
