#pragma once
// The models of a provider as the page sends them to save_provider.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "core/json_duplicates.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::config {

struct ModelCostConfig {
    double input = 0;
    double output = 0;
    double cache_read = 0;
    double cache_write = 0;
};

struct ModelConfigInput {
    std::string id;
    std::string name;
    std::optional<std::string> api;
    std::vector<std::string> input;
    std::optional<std::uint32_t> context_window;
    std::optional<std::uint32_t> max_tokens;
    std::optional<bool> reasoning;
    std::optional<ModelCostConfig> cost;
};

// The `models` argument: a JSON array of ModelConfigInput (objects, or arrays of the eight
// values in order).
Result<std::vector<ModelConfigInput>> decode_models(const Json& value, const core::DuplicateKeys& duplicates = {});

}  // namespace orvane_manager::commands::config
