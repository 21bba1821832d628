#pragma once
// The provider store "orvane.json": the system's own record of the configured providers,
// their models and keys, and the primary model. One JSON value whose objects keep their keys
// in ascending order (`Json`); keys the system does not know are carried unchanged.
// The pure operations change a value in memory; the two effects read and write the file.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/config/provider_input.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::config {

// The runner's output of the store file as a value; empty or "{}" is the empty object.
Result<Json> parse_store(std::string_view output);
// Two-space pretty JSON, UTF-8 unescaped.
Result<std::string> render_store(const Json& store);

// UTC as RFC 3339 with a fraction only when there is one (3, 6 or 9 digits) and "+00:00".
std::string rfc3339_utc(std::chrono::sys_time<std::chrono::nanoseconds> time);

// A key shown as its first and last four bytes, "****" for eight bytes or fewer, none for no key.
std::optional<std::string> mask_key(const Json* key);

struct ProviderSave {
    std::string name;
    std::string base_url;
    std::optional<std::string> api_key;
    std::string api_type;
    std::vector<ModelConfigInput> models;
};

// The store changes of save_provider, delete_provider and set_primary_model. A container that
// holds something other than an object (or null) is refused, since nothing can be added to it.
Result<void> apply_save_provider(Json& store, const ProviderSave& save, std::string_view now);
void apply_delete_provider(Json& store, std::string_view name);
Result<void> apply_set_primary(Json& store, std::string_view model_id);

// The text at agents.defaults.model.primary, and a copy of models.providers ({} when absent).
std::optional<std::string> primary_model(const Json& store);
Json providers_of(const Json& store);

// get_ai_config's answer, and the store with every provider's key masked (for the debug log).
OrderedJson ai_config_overview(const Json& store);
Json masked_store(const Json& store);

// The file in the current distribution; both runs carry the secret mark. Callers that change
// the store hold its lock (file_lock.hpp) from the read to the write, and read it with
// read_manager_store_for_change, which refuses when the run fails (read_manager_store then
// answers the empty store).
Result<Json> read_manager_store();
Result<Json> read_manager_store_for_change();
Result<void> write_manager_store(const Json& store);

}  // namespace orvane_manager::commands::config
