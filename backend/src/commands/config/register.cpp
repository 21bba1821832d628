#include "commands/config/config_commands.hpp"
#include "commands/config/config_json.hpp"
#include "commands/config/env_commands.hpp"
#include "commands/register_all.hpp"

namespace orvane_manager::commands {

namespace {

template <class T>
core::Reply as_reply(Result<T> result) {
    if (!result) return fail(std::move(result.error()));
    return OrderedJson(std::move(*result));
}

}  // namespace

void register_config(core::Dispatcher& d) {
    using namespace config;
    namespace arg = core::arg;
    d.async("get_config", []() -> core::Reply {
        auto c = get_config();
        if (!c) return fail(std::move(c.error()));
        return config_to_json(*c);
    });
    d.async("save_config", [](OrvaneConfig c) { return as_reply(save_config(c)); },
            arg::record<OrvaneConfig>("config", &decode_config));
    d.async("get_env_value", [](std::string key) -> core::Reply {
        auto v = get_env_value(key);
        return v ? OrderedJson(*v) : OrderedJson(nullptr);
    }, arg::text("key"));
    d.async("save_env_value", [](std::string key, std::string value) { return as_reply(save_env_value(key, value)); },
            arg::text("key"), arg::text("value"));
}

}  // namespace orvane_manager::commands
