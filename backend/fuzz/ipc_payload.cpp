// A message from the page through the bridge and the dispatcher's argument decoders: the same
// argument kinds and records as the real commands, with bodies that only echo what was read,
// so no call reaches a runner.
#include <optional>
#include <string>
#include <vector>

#include "app/bridge.hpp"
#include "commands/config/config_json.hpp"
#include "commands/config/provider_input.hpp"
#include "commands/diagnostics/channel_config.hpp"
#include "core/ipc.hpp"
#include "fuzz_input.hpp"

using namespace orvane_manager;
namespace arg = core::arg;

namespace {

// Commands covering each argument kind: records through the config, provider and channel decoders,
// required and optional text, u32 and optional u32, boolean and any JSON.
core::Dispatcher make_dispatcher() {
    core::Dispatcher d;
    d.sync(
        "save_config",
        [](commands::config::OrvaneConfig c) { return core::Reply(commands::config::config_to_json(c)); },
        arg::record<commands::config::OrvaneConfig>("config", &commands::config::decode_config));
    d.sync(
        "save_env_value",
        [](std::string key, std::string value) {
            // The reply echoes the decoded arguments, so the reply path also serializes whatever
            // the decoders produced.
            return core::Reply(OrderedJson{key, value});
        },
        arg::text("key"), arg::text("value"));
    d.sync(
        "save_provider",
        [](std::string name, std::string url, std::optional<std::string> key, std::string type,
           std::vector<commands::config::ModelConfigInput> models) {
            OrderedJson ids = OrderedJson::array();
            // Joining the fields touches each decoded model's strings; an absent api counts as "".
            for (const auto& m : models) ids.push_back(m.id + m.name + m.api.value_or(""));
            return core::Reply(OrderedJson{name, url, key.value_or(""), type, ids});
        },
        arg::text("providerName"), arg::text("baseUrl"), arg::optional_text("apiKey"), arg::text("apiType"),
        arg::record<std::vector<commands::config::ModelConfigInput>>("models", &commands::config::decode_models));
    d.sync(
        "save_channel_config",
        [](commands::diagnostics::ChannelConfig c) { return core::Reply(commands::diagnostics::to_json(c)); },
        arg::record<commands::diagnostics::ChannelConfig>("config", &commands::diagnostics::decode_channel_config));
    d.sync(
        "get_logs", [](std::optional<std::uint32_t> lines) { return core::Reply(lines.value_or(0)); },
        arg::optional_u32("lines"));
    d.sync(
        "browse_skills",
        [](std::uint32_t page, std::uint32_t size, std::optional<std::string> source) {
            return core::Reply(OrderedJson{page, size, source.value_or("")});
        },
        arg::u32("page"), arg::u32("size"), arg::optional_text("source"));
    d.sync(
        "toggle_skill",
        [](std::string name, bool on) {
            return core::Reply(OrderedJson{name, on});
        },
        arg::text("name"), arg::boolean("enabled"));
    d.sync(
        "configure_skill",
        [](std::string name, Json settings) {
            // The settings arrive as any JSON and are turned into ordered JSON for the reply.
            return core::Reply(OrderedJson{name, to_ordered(settings)});
        },
        arg::text("name"), arg::any("config"));
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once per process; every later run reuses the same dispatcher and bridge.
    static const core::Dispatcher dispatcher = make_dispatcher();
    // Posted tasks run at once, so any answer is given before handle returns; the string service
    // always succeeds and does nothing.
    static const app::Bridge bridge(
        dispatcher, [](std::function<void()> task) { task(); }, [](const std::string&) -> Result<void> { return {}; });
    int replies = 0;
    // With exceptions off, a parse error yields a discarded value instead of throwing.
    bridge.handle(orvane_fuzz::text_of(data, size), [&](const std::string& text) {
        ++replies;
        // Every reply is one JSON text the page can read.
        orvane_fuzz::require(!Json::parse(text, nullptr, false).is_discarded());
    });
    // The property checked: every message, malformed or naming an unknown command or bad
    // arguments, gets exactly one reply.
    orvane_fuzz::require(replies == 1);
    return 0;
}
