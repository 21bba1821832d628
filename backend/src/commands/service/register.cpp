#include "commands/register_all.hpp"
#include "commands/service/service.hpp"

namespace orvane_manager::commands {

namespace {

template <class T>
core::Reply reply_of(Result<T> result) {
    if (!result) return fail(std::move(result.error()));
    return OrderedJson(std::move(*result));
}

}  // namespace

void register_service(core::Dispatcher& d) {
    using namespace service;
    d.async("get_service_status", []() -> core::Reply {
        auto status = get_service_status();
        if (!status) return fail(std::move(status.error()));
        return to_json(*status);
    });
    d.async("start_service", [] { return reply_of(start_service()); });
    d.async("stop_service", [] { return reply_of(stop_service()); });
    d.async("restart_service", [] { return reply_of(restart_service()); });
    d.async("install_service", [] { return reply_of(install_service()); });
    d.async("get_logs", [](std::optional<std::uint32_t> lines) { return reply_of(get_logs(lines)); },
            core::arg::optional_u32("lines"));
    // These five hold the calling thread until their child ends.
    d.sync("get_wsl_ip", [] { return reply_of(get_wsl_ip()); });
    d.sync("clean_logs", [] { return reply_of(clean_logs()); });
    d.sync("get_log_dir", [] { return core::Reply(OrderedJson(get_log_dir())); });
    d.sync("get_running_tasks", [] { return reply_of(get_running_tasks()); });
    d.sync("get_orvane_work_process", [] { return reply_of(get_orvane_work_process()); });
}

}  // namespace orvane_manager::commands
