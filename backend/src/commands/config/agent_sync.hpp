#pragma once
// Carries the primary model over into the agent's own files: the model, terminal, memory and
// display sections of "config.yaml" (every other entry of the file is kept) and the
// provider's key in ".env" under the variable that the agent reads for that provider kind.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::config {

struct ProviderKind {
    std::string_view kind;          // written as model.provider
    std::string_view key_variable;  // the ".env" key of the provider's API key
};

// By the exact provider name; names without a kind of their own are "custom".
ProviderKind provider_kind(std::string_view provider_name);

// Every kind with its key variable, once each.
std::vector<ProviderKind> provider_kinds();

// The four fixed sections, values as double-quoted YAML scalars; ends with a line break.
std::string synced_sections(std::string_view model_name, std::string_view kind, std::string_view base_url);

// The new "config.yaml": `sections` in place of the file's model, terminal, memory and display
// entries, then every other top-level entry of `existing` as it stood (comments included).
// A file without content (blank, comments only, an empty mapping) gives `sections` alone. A
// file that does not parse, holds several documents or is no mapping, and a mapping that cannot
// be merged line by line (flow style, keys not at the line start, lines ended by a carriage
// return alone), are refused, so that their other settings are not lost.
Result<std::string> merge_synced_sections(std::string_view existing, std::string_view sections);

// Refuses a merged file that would not read back, through our reader and as YAML as a whole,
// with exactly the synced sections (e.g. a kept alias of an anchor in a replaced section).
Result<void> check_synced_file(std::string_view file, std::string_view sections);

// The placeholder of the initial ".env" template; never copied into the file as a key.
inline constexpr std::string_view kKeyPlaceholder = "your_key_here";

// `providers` is the store's models.providers object; `model_id` is "provider/model-id".
Result<void> sync_config_to_agent(const Json& providers, std::string_view model_id);

}  // namespace orvane_manager::commands::config
