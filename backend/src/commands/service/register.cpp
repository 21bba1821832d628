/*
 * Binds the gateway service commands to the dispatcher. Status, control and log reads run
 * asynchronously, while the five quick reads run synchronously. Each Result is turned into a reply
 * by core::reply, and the status record goes through to_json.
 */
#include "commands/register_all.hpp"
#include "commands/service/service.hpp"

namespace orvane_manager::commands {

void register_service(core::Dispatcher& d) {
    using namespace service;
    d.async("get_service_status", []() -> core::Reply { return to_json(ORVANE_TRY(get_service_status())); });
    d.async("start_service", [] { return core::reply(start_service()); });
    d.async("stop_service", [] { return core::reply(stop_service()); });
    d.async("restart_service", [] { return core::reply(restart_service()); });
    d.async("install_service", [] { return core::reply(install_service()); });
    // The lines argument may be absent; get_logs then uses kDefaultLogLines.
    d.async(
        "get_logs", [](std::optional<std::uint32_t> lines) { return core::reply(get_logs(lines)); },
        core::arg::optional_u32("lines"));
    // These five hold the calling thread until their child ends.
    d.sync("get_wsl_ip", [] { return core::reply(get_wsl_ip()); });
    d.sync("clean_logs", [] { return core::reply(clean_logs()); });
    // get_log_dir cannot fail, so its text is wrapped directly instead of going through
    // core::reply.
    d.sync("get_log_dir", [] { return core::Reply(OrderedJson(get_log_dir())); });
    d.sync("get_running_tasks", [] { return core::reply(get_running_tasks()); });
    d.sync("get_orvane_work_process", [] { return core::reply(get_orvane_work_process()); });
}

}  // namespace orvane_manager::commands
