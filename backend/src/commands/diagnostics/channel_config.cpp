#include "commands/diagnostics/channel_config.hpp"

#include <array>

#include "commands/config/json_struct.hpp"
#include "core/ipc_args.hpp"

namespace orvane_manager::commands::diagnostics {

namespace {

constexpr std::array<std::string_view, 9> kFieldNames = {
    "platform", "bot_token", "api_key", "api_secret", "app_id", "home_channel", "base_url", "allowed_users",
    "additional_config"};

using TextField = std::optional<std::string> ChannelConfig::*;
constexpr std::array<TextField, 7> kTextFields = {
    &ChannelConfig::bot_token, &ChannelConfig::api_key,  &ChannelConfig::api_secret,   &ChannelConfig::app_id,
    &ChannelConfig::home_channel, &ChannelConfig::base_url, &ChannelConfig::allowed_users};

OrderedJson text_or_null(const std::optional<std::string>& value) {
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

}  // namespace

Result<ChannelConfig> decode_channel_config(const Json& value, const core::DuplicateKeys& duplicates) {
    auto fields = config::struct_fields(value, "ChannelConfig", kFieldNames, duplicates);
    if (!fields) return fail(std::move(fields.error()));
    const auto& f = *fields;
    ChannelConfig config;
    auto platform = config::required_field(f[0], "platform", core::read_text);
    if (!platform) return fail(std::move(platform.error()));
    config.platform = std::move(*platform);
    for (std::size_t i = 0; i < kTextFields.size(); ++i) {
        auto text = config::optional_field<std::string>(f[i + 1], core::read_text);
        if (!text) return fail(std::move(text.error()));
        config.*kTextFields[i] = std::move(*text);
    }
    if (const Json* extra = f[8]; extra && !extra->is_null()) config.additional_config = *extra;
    return config;
}

OrderedJson to_json(const ChannelConfig& config) {
    OrderedJson out = OrderedJson::object();
    out["platform"] = config.platform;
    out["bot_token"] = text_or_null(config.bot_token);
    out["api_key"] = text_or_null(config.api_key);
    out["api_secret"] = text_or_null(config.api_secret);
    out["app_id"] = text_or_null(config.app_id);
    out["home_channel"] = text_or_null(config.home_channel);
    out["base_url"] = text_or_null(config.base_url);
    out["allowed_users"] = text_or_null(config.allowed_users);
    out["additional_config"] = config.additional_config ? to_ordered(*config.additional_config) : OrderedJson(nullptr);
    return out;
}

}  // namespace orvane_manager::commands::diagnostics
