/*
 * Registers the installer commands with the dispatcher, each run asynchronously and answering its
 * record as JSON. Every command except setup_orvane_env goes through the shared record lambda.
 * setup_orvane_env unwraps its Result with ORVANE_TRY, so its runner error becomes the call's
 * error rather than a record.
 */
#include "commands/installer/installer.hpp"
#include "commands/register_all.hpp"

namespace orvane_manager::commands {

void register_installer(core::Dispatcher& d) {
    using namespace installer;
    // A generic lambda, so each call picks the to_json overload that matches its answer type.
    const auto record = [](auto answer) { return core::Reply(to_json(answer)); };
    d.async("check_environment", [record] { return record(check_environment()); });
    d.async("install_wsl", [record] { return record(install_wsl()); });
    d.async("install_ubuntu_distro", [record] { return record(install_ubuntu_distro()); });
    d.async("install_orvane", [record] { return record(install_orvane()); });
    d.async("init_orvane_config", [record] { return record(init_orvane_config()); });
    d.async("setup_orvane_env", []() -> core::Reply { return to_json(ORVANE_TRY(setup_orvane_env())); });
    d.async("update_orvane", [record] { return record(update_orvane()); });
    d.async("uninstall_orvane", [record] { return record(uninstall_orvane()); });
    d.async("check_orvane_update", [record] { return record(check_orvane_update()); });
}

}  // namespace orvane_manager::commands
