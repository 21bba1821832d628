/*
 * Registers the diagnostics commands with the dispatcher under their frontend names, each run
 * asynchronously. The core::arg descriptor after each lambda names the argument that becomes the
 * lambda's parameter. Each lambda only adapts a diagnostics function's answer to a core::Reply.
 */
#include "commands/diagnostics/diagnostics.hpp"
#include "commands/register_all.hpp"

namespace orvane_manager::commands {

void register_diagnostics(core::Dispatcher& d) {
    using namespace diagnostics;
    d.async(
        "get_channel_config",
        [](const std::string& platform) -> core::Reply {
            auto config = get_channel_config(platform);
            // A none answer from get_channel_config goes back as JSON null, not as an error.
            return config ? to_json(*config) : OrderedJson(nullptr);
        },
        core::arg::text("platform"));
    d.async(
        "save_channel_config", [](const ChannelConfig& config) { return core::reply(save_channel_config(config)); },
        core::arg::record<ChannelConfig>("config", &decode_channel_config));
    d.async(
        "test_channel_connection",
        [](const std::string& platform) -> core::Reply { return test_channel_connection(platform); },
        core::arg::text("platform"));
    d.async(
        "test_channel", [](const std::string& platform) -> core::Reply { return OrderedJson(test_channel(platform)); },
        core::arg::text("platform"));
    d.async(
        "start_channel_login", [](const std::string& platform) { return core::reply(start_channel_login(platform)); },
        core::arg::text("platform"));
    d.async(
        "run_gateway_setup_command",
        [](const std::string& command) { return core::reply(run_gateway_setup_command(command)); },
        core::arg::text("command"));
    d.async("open_orvane_terminal", [] { return core::reply(open_orvane_terminal()); });
    d.async("run_doctor", []() -> core::Reply { return run_doctor(); });
    d.async("get_system_info", []() -> core::Reply { return get_system_info(); });
}

}  // namespace orvane_manager::commands
