#pragma once
// The ten messaging platforms: which ".env" keys fill which record fields, which lines a save
// writes, the key whose presence counts as configured, and the agent's set-up command.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/diagnostics/channel_config.hpp"

namespace orvane_manager::commands::diagnostics {

// Where a setting's value lives in the record: a text field, or a text member of
// `additional_config`.
struct Slot {
    std::optional<std::string> ChannelConfig::*field = nullptr;
    std::string_view member;                        // when `field` is null
    std::optional<std::string_view> fallback = {};  // read as this when the key is absent
};

struct Setting {
    std::string_view key;
    Slot slot;
};

struct Platform {
    std::string_view id;
    std::vector<Setting> reading;  // in reading order
    std::vector<Setting> saving;   // in writing order
    // A platform that is only switched on (whatsapp): read as a bare record when the key holds
    // exactly "true", saved as that one line, always ready.
    std::string_view switch_key;
    std::string_view test_key;  // searched anywhere in the file; empty with a switch
    std::string_view setup_command;
};

inline constexpr std::string_view kSwitchOn = "true";

// The platform of an id, compared whole and case-sensitively.
const Platform* find_platform(std::string_view id);
std::span<const Platform> all_platforms();

using EnvSetting = std::pair<std::string, std::string>;

// Pure: the keys a read looks up, in order (the switch key alone for a switch platform).
std::vector<std::string_view> keys_to_read(const Platform& platform);

// Pure: the settings a save writes, in order. Fields that are absent give no line; a member of
// `additional_config` counts only when that is an object and the member a text.
std::vector<EnvSetting> settings_to_save(const Platform& platform, const ChannelConfig& config);

// Pure: the record read from the values of `keys_to_read`, one per key in that order.
// `additional_config` is the object of the members read, or null when the platform has none.
// None for a switch platform that is not on.
std::optional<ChannelConfig> record_from_values(const Platform& platform,
                                                const std::vector<std::optional<std::string>>& values);

}  // namespace orvane_manager::commands::diagnostics
