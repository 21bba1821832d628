#pragma once
// The built-in catalogue of official AI providers that pre-fills the add-provider dialog.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json.hpp"

namespace orvane_manager::commands::config {

struct SuggestedModel {
    std::string id;
    std::string name;
    std::optional<std::string> description;
    std::optional<std::uint32_t> context_window;
    std::optional<std::uint32_t> max_tokens;
    bool recommended = false;
};

struct ProviderPreset {
    std::string id;
    std::string name;
    std::string icon;
    std::optional<std::string> default_base_url;
    std::string api_type;
    std::vector<SuggestedModel> suggested_models;
    bool requires_api_key = true;
    std::optional<std::string> docs_url;
};

// The nine presets in their fixed order (logs that it builds them).
std::vector<ProviderPreset> official_provider_presets();

OrderedJson preset_to_json(const ProviderPreset& preset);
// get_ai_providers' short form: name, api_key (null), base_url, the suggested model ids.
OrderedJson preset_summary(const ProviderPreset& preset);

}  // namespace orvane_manager::commands::config
