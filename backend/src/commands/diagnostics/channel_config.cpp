/*
 * Converts one platform's settings between the page's JSON and ChannelConfig.
 * decode_channel_config has struct_fields return one slot per name in kFieldNames, in that order.
 * It then reads slot 0 as the required platform, slots 1 to 7 through the member pointers of
 * kTextFields, and slot 8 as raw JSON. to_json writes the nine keys back in that same order.
 */
#include "commands/diagnostics/channel_config.hpp"

#include <array>

#include "commands/config/json_struct.hpp"
#include "core/ipc_args.hpp"

namespace orvane_manager::commands::diagnostics {

namespace {

// The slots returned by struct_fields follow this order: platform at 0, the seven texts at 1 to 7,
// and additional_config at 8.
constexpr std::array<std::string_view, 9> kFieldNames = {"platform",   "bot_token",     "api_key",
                                                         "api_secret", "app_id",        "home_channel",
                                                         "base_url",   "allowed_users", "additional_config"};

using TextField = std::optional<std::string> ChannelConfig::*;
// kTextFields[i] fills slot i + 1 of kFieldNames, so both arrays must list the text fields in the
// same order.
constexpr std::array<TextField, 7> kTextFields = {
    &ChannelConfig::bot_token,    &ChannelConfig::api_key,  &ChannelConfig::api_secret,   &ChannelConfig::app_id,
    &ChannelConfig::home_channel, &ChannelConfig::base_url, &ChannelConfig::allowed_users};

}  // namespace

Result<ChannelConfig> decode_channel_config(const Json& value, const core::DuplicateKeys& duplicates) {
    const auto f = ORVANE_TRY(config::struct_fields(value, "ChannelConfig", kFieldNames, duplicates));
    ChannelConfig config;
    config.platform = ORVANE_TRY(config::required_field(f[0], "platform", core::read_text));
    for (std::size_t i = 0; i < kTextFields.size(); ++i)
        config.*kTextFields[i] = ORVANE_TRY(config::optional_field<std::string>(f[i + 1], core::read_text));
    // A null extras value is treated like an absent one, and additional_config stays empty.
    if (const Json* extra = f[8]; extra && !extra->is_null()) config.additional_config = *extra;
    return config;
}

OrderedJson to_json(const ChannelConfig& config) {
    OrderedJson out = OrderedJson::object();
    out["platform"] = config.platform;
    out["bot_token"] = config.bot_token;
    out["api_key"] = config.api_key;
    out["api_secret"] = config.api_secret;
    out["app_id"] = config.app_id;
    out["home_channel"] = config.home_channel;
    out["base_url"] = config.base_url;
    out["allowed_users"] = config.allowed_users;
    // An empty optional is written as null, so every key is always present.
    out["additional_config"] = config.additional_config ? to_ordered(*config.additional_config) : OrderedJson(nullptr);
    return out;
}

}  // namespace orvane_manager::commands::diagnostics
