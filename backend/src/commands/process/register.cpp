/*
 * Binds the four environment probes to asynchronous dispatcher commands of the same names, each
 * wrapping its plain result in OrderedJson.
 */
#include "commands/process/process.hpp"
#include "commands/register_all.hpp"

namespace orvane_manager::commands {

void register_process(core::Dispatcher& d) {
    using namespace process;
    d.async("check_wsl_installed", [] { return OrderedJson(check_wsl_installed()); });
    d.async("get_wsl_distributions", [] { return OrderedJson(get_wsl_distributions()); });
    d.async("check_orvane_installed", [] { return OrderedJson(check_orvane_installed()); });
    d.async("get_orvane_version", [] { return OrderedJson(get_orvane_version()); });
}

}  // namespace orvane_manager::commands
