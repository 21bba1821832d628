#pragma once
// One messaging platform's settings as the page sends and receives them.
#include <optional>
#include <string>

#include "core/json.hpp"
#include "core/json_duplicates.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::diagnostics {

struct ChannelConfig {
    std::string platform;
    std::optional<std::string> bot_token;
    std::optional<std::string> api_key;  // carried, used by no platform
    std::optional<std::string> api_secret;
    std::optional<std::string> app_id;
    std::optional<std::string> home_channel;  // carried, used by no platform
    std::optional<std::string> base_url;
    std::optional<std::string> allowed_users;
    std::optional<Json> additional_config;  // platform extras; any JSON value
};

// The record's decoder, with its own messages ("missing field `platform`", type errors naming
// "struct ChannelConfig"). Absent and null fields are none; unknown keys are skipped.
Result<ChannelConfig> decode_channel_config(const Json& value, const core::DuplicateKeys& duplicates = {});

// All nine keys in declaration order, absent values as null.
OrderedJson to_json(const ChannelConfig& config);

}  // namespace orvane_manager::commands::diagnostics
