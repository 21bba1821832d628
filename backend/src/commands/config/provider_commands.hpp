#pragma once
// The provider commands of the AI provider page: the store's providers, models and keys, the
// primary model, and the official catalogue.
#include <optional>
#include <string>

#include "commands/config/provider_store.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::config {

Result<std::string> save_provider(const ProviderSave& save);
Result<std::string> delete_provider(const std::string& name);
Result<std::string> set_primary_model(const std::string& model_id);
Result<OrderedJson> get_ai_config();
OrderedJson get_ai_providers();
OrderedJson get_official_providers();

}  // namespace orvane_manager::commands::config
