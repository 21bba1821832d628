/*
 * Holds the single table of the ten messaging platforms and turns it into the work for reads and
 * saves. A read first asks keys_to_read for the keys, looks up their values elsewhere, then passes
 * those values in the same order to record_from_values. A save asks settings_to_save for the lines
 * to write. The switch platform skips the slot lists on every path: one key in, one line out. Each
 * slot points either at a text field of ChannelConfig or at a named text member of
 * additional_config, and saved_value and record_from_values both tell the two kinds apart by
 * whether the field pointer is null.
 */
#include "commands/diagnostics/platforms.hpp"

namespace orvane_manager::commands::diagnostics {

namespace {

// A slot on a ChannelConfig text field, with an empty member name and no fallback.
Slot field(std::optional<std::string> ChannelConfig::*f) { return {f, {}}; }
// A slot on a member of additional_config; the null field pointer is what sends saved_value and
// record_from_values to the member name instead.
Slot member(std::string_view name, std::optional<std::string_view> fallback = {}) { return {nullptr, name, fallback}; }

const std::vector<Platform>& table() {
    using C = ChannelConfig;
    // Built once, on the first call, as a function-local static, so the span from all_platforms
    // and the pointers from find_platform stay valid for the whole run. Reading and saving lists
    // may differ in order: signal reads the account first but saves the URL first. Only feishu's
    // reading slot for the domain has a fallback, so a missing FEISHU_DOMAIN reads as "feishu",
    // while its saving slot writes no line when the member is absent.
    static const std::vector<Platform> platforms = {
        {"telegram",
         {{"TELEGRAM_BOT_TOKEN", field(&C::bot_token)}, {"TELEGRAM_ALLOWED_USERS", field(&C::allowed_users)}},
         {{"TELEGRAM_BOT_TOKEN", field(&C::bot_token)}, {"TELEGRAM_ALLOWED_USERS", field(&C::allowed_users)}},
         {},
         "TELEGRAM_BOT_TOKEN",
         "orvane gateway setup telegram"},
        {"discord",
         {{"DISCORD_BOT_TOKEN", field(&C::bot_token)}},
         {{"DISCORD_BOT_TOKEN", field(&C::bot_token)}},
         {},
         "DISCORD_BOT_TOKEN",
         "orvane gateway setup discord"},
        {"slack",
         {{"SLACK_BOT_TOKEN", field(&C::bot_token)}},
         {{"SLACK_BOT_TOKEN", field(&C::bot_token)}},
         {},
         "SLACK_BOT_TOKEN",
         "orvane gateway setup slack"},
        {"whatsapp", {}, {}, "WHATSAPP_ENABLED", {}, "orvane whatsapp"},
        {"signal",
         {{"SIGNAL_ACCOUNT", field(&C::app_id)}, {"SIGNAL_HTTP_URL", field(&C::base_url)}},
         {{"SIGNAL_HTTP_URL", field(&C::base_url)}, {"SIGNAL_ACCOUNT", field(&C::app_id)}},
         {},
         "SIGNAL_HTTP_URL",
         "orvane gateway setup signal"},
        {"email",
         {{"EMAIL_PASSWORD", field(&C::api_secret)},
          {"EMAIL_ADDRESS", member("address")},
          {"EMAIL_IMAP_HOST", member("imap_host")},
          {"EMAIL_SMTP_HOST", member("smtp_host")}},
         {{"EMAIL_ADDRESS", member("address")},
          {"EMAIL_PASSWORD", field(&C::api_secret)},
          {"EMAIL_IMAP_HOST", member("imap_host")},
          {"EMAIL_SMTP_HOST", member("smtp_host")}},
         {},
         "EMAIL_ADDRESS",
         "orvane gateway setup email"},
        {"weixin",
         {{"WEIXIN_TOKEN", field(&C::bot_token)}, {"WEIXIN_ACCOUNT_ID", field(&C::app_id)}},
         {{"WEIXIN_TOKEN", field(&C::bot_token)}, {"WEIXIN_ACCOUNT_ID", field(&C::app_id)}},
         {},
         "WEIXIN_TOKEN",
         "orvane gateway setup weixin"},
        {"feishu",
         {{"FEISHU_APP_SECRET", field(&C::api_secret)},
          {"FEISHU_APP_ID", field(&C::app_id)},
          {"FEISHU_DOMAIN", member("domain", "feishu")}},
         {{"FEISHU_APP_ID", field(&C::app_id)},
          {"FEISHU_APP_SECRET", field(&C::api_secret)},
          {"FEISHU_DOMAIN", member("domain")}},
         {},
         "FEISHU_APP_ID",
         "orvane gateway setup feishu"},
        {"dingtalk",
         {{"DINGTALK_APP_SECRET", field(&C::api_secret)}, {"DINGTALK_APP_KEY", field(&C::app_id)}},
         {{"DINGTALK_APP_KEY", field(&C::app_id)}, {"DINGTALK_APP_SECRET", field(&C::api_secret)}},
         {},
         "DINGTALK_APP_KEY",
         "orvane gateway setup dingtalk"},
        {"wecom",
         {{"WECOM_SECRET", field(&C::api_secret)}, {"WECOM_BOT_ID", field(&C::app_id)}},
         {{"WECOM_BOT_ID", field(&C::app_id)}, {"WECOM_SECRET", field(&C::api_secret)}},
         {},
         "WECOM_BOT_ID",
         "orvane gateway setup wecom"},
    };
    return platforms;
}

std::optional<std::string> saved_value(const Slot& slot, const ChannelConfig& config) {
    // A field slot returns the field as it is, so an absent field gives none and no line is saved.
    if (slot.field) return config.*slot.field;
    const auto& extra = config.additional_config;
    // A member slot needs additional_config to be a JSON object holding that member as a string. A
    // missing object, a missing member or a non-string value each give none.
    if (!extra || !extra->is_object()) return std::nullopt;
    const auto it = extra->find(std::string(slot.member));
    if (it == extra->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

std::span<const Platform> all_platforms() { return table(); }

// A linear scan of the table. The first id equal to the argument wins, and nullptr means the id is
// unknown.
const Platform* find_platform(std::string_view id) {
    for (const auto& p : table())
        if (p.id == id) return &p;
    return nullptr;
}

std::vector<std::string_view> keys_to_read(const Platform& platform) {
    // For whatsapp this is the single key WHATSAPP_ENABLED. For the others it is the reading keys,
    // in the order record_from_values expects their values.
    if (!platform.switch_key.empty()) return {platform.switch_key};
    std::vector<std::string_view> keys;
    for (const auto& s : platform.reading) keys.push_back(s.key);
    return keys;
}

std::vector<EnvSetting> settings_to_save(const Platform& platform, const ChannelConfig& config) {
    // The switch platform always saves WHATSAPP_ENABLED=true, whatever the record holds.
    if (!platform.switch_key.empty()) return {{std::string(platform.switch_key), std::string(kSwitchOn)}};
    std::vector<EnvSetting> settings;
    for (const auto& s : platform.saving)
        if (auto value = saved_value(s.slot, config)) settings.emplace_back(std::string(s.key), std::move(*value));
    return settings;
}

std::optional<ChannelConfig> record_from_values(const Platform& platform,
                                                const std::vector<std::optional<std::string>>& values) {
    ChannelConfig config;
    config.platform = std::string(platform.id);
    if (!platform.switch_key.empty()) {
        // Only the exact text "true" counts. An empty list, a missing first value or "TRUE" gives
        // none, so the platform reads as not configured.
        if (values.empty() || values.front() != kSwitchOn) return std::nullopt;
        return config;
    }
    Json extras = Json::object();
    // If values is shorter than the reading list, the missing positions read as none; extra values
    // are ignored. Example for feishu with values {secret, id}: index 2 is past the end, so the
    // domain takes the fallback "feishu" and goes into extras.
    for (std::size_t i = 0; i < platform.reading.size(); ++i) {
        const auto& slot = platform.reading[i].slot;
        auto value = i < values.size() ? values[i] : std::nullopt;
        if (!value && slot.fallback) value = std::string(*slot.fallback);
        // A member slot with no value and no fallback still gets an entry in extras, so extras
        // holds one entry per member slot of the platform.
        if (slot.field) config.*slot.field = std::move(value);
        else extras[std::string(slot.member)] = value;
    }
    // Platforms without member slots leave extras empty, so additional_config keeps the record's
    // default.
    if (!extras.empty()) config.additional_config = std::move(extras);
    return config;
}

}  // namespace orvane_manager::commands::diagnostics
