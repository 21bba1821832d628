/*
 * Binds each config command name on the dispatcher to a handler, and declares after each lambda
 * the request keys its arguments are decoded from, in the lambda's parameter order. Most handlers
 * pass a config function's result through core::reply. get_config's result passes through
 * ORVANE_TRY before config_to_json turns it into the reply.
 */
#include "commands/config/config_commands.hpp"
#include "commands/config/config_json.hpp"
#include "commands/config/env_commands.hpp"
#include "commands/config/ai_test.hpp"
#include "commands/config/provider_commands.hpp"
#include "commands/config/provider_input.hpp"
#include "commands/register_all.hpp"

namespace orvane_manager::commands {

void register_config(core::Dispatcher& d) {
    using namespace config;
    namespace arg = core::arg;
    d.async("get_config", []() -> core::Reply { return config_to_json(ORVANE_TRY(get_config())); });
    d.async(
        "save_config", [](OrvaneConfig c) { return core::reply(save_config(c)); },
        arg::record<OrvaneConfig>("config", &decode_config));
    d.async(
        "get_env_value", [](std::string key) { return core::reply(get_env_value(key)); }, arg::text("key"));
    d.async(
        "save_env_value", [](std::string key, std::string value) { return core::reply(save_env_value(key, value)); },
        arg::text("key"), arg::text("value"));

    // apiKey is the only argument declared optional_text, matching the std::optional parameter.
    // The brace list below follows ProviderSave's field order: name, base_url, api_key, api_type,
    // models.
    d.async(
        "save_provider",
        [](std::string name, std::string base_url, std::optional<std::string> api_key, std::string api_type,
           std::vector<ModelConfigInput> models) {
            return core::reply(save_provider(
                {std::move(name), std::move(base_url), std::move(api_key), std::move(api_type), std::move(models)}));
        },
        arg::text("providerName"), arg::text("baseUrl"), arg::optional_text("apiKey"), arg::text("apiType"),
        arg::record<std::vector<ModelConfigInput>>("models", &decode_models));
    d.async(
        "delete_provider", [](std::string name) { return core::reply(delete_provider(name)); },
        arg::text("providerName"));
    d.async(
        "set_primary_model", [](std::string id) { return core::reply(set_primary_model(id)); }, arg::text("modelId"));
    // These four commands take no arguments and build core::Reply directly from their results, not
    // through core::reply.
    d.async("get_ai_config", [] { return core::Reply(get_ai_config()); });
    d.async("get_ai_providers", [] { return core::Reply(get_ai_providers()); });
    d.async("get_official_providers", [] { return core::Reply(get_official_providers()); });
    d.async("test_ai_connection", [] { return core::Reply(test_ai_connection()); });
}

}  // namespace orvane_manager::commands
