#include "commands/register_all.hpp"

namespace orvane_manager::commands {

void register_skills(core::Dispatcher& /*dispatcher*/) {}

}  // namespace orvane_manager::commands
