#pragma once
#include "core/ipc.hpp"

namespace orvane_manager::commands {

// Registers the commands of every module on `dispatcher`.
void register_all(core::Dispatcher& dispatcher);

// One registration per module, each in its module's folder.
void register_process(core::Dispatcher& dispatcher);
void register_config(core::Dispatcher& dispatcher);
void register_installer(core::Dispatcher& dispatcher);
void register_service(core::Dispatcher& dispatcher);
void register_diagnostics(core::Dispatcher& dispatcher);
void register_skills(core::Dispatcher& dispatcher);

}  // namespace orvane_manager::commands
