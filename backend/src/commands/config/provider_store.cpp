/*
 * Edits and reports the manager's JSON store. The apply_ functions change a parsed store in
 * memory, read_manager_store and write_manager_store move it to and from the distribution's file,
 * and the overview and masking functions shape it for the page and the log. Providers live under
 * models.providers keyed by name, while agents.defaults.models holds one object per full id
 * "provider/model" and agents.defaults.model.primary names the primary model. Save and delete keep
 * the provider entries and the full ids in step.
 */
#include "commands/config/provider_store.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "commands/config/agent_files.hpp"
#include "commands/config/file_read.hpp"
#include "commands/config/file_write.hpp"
#include "core/json_duplicates.hpp"
#include "utils/quote.hpp"
#include "utils/text.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::config {

namespace {

// Walks nested object keys; a step that is not an object, or a missing key, gives null, so callers
// can probe any store shape without throwing.
const Json* at_path(const Json& root, std::initializer_list<std::string_view> path) {
    const Json* node = &root;
    for (auto key : path) {
        if (!node->is_object()) return nullptr;
        const auto it = node->find(std::string(key));
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

// Makes sure that each key of `path` exists as an object under the one before it.
Result<Json*> ensure_objects(Json& root, std::initializer_list<std::string_view> path) {
    // A store whose text was null becomes an object. walked builds the dotted path for the error,
    // giving "agents.defaults" when defaults is, say, a string.
    if (root.is_null()) root = Json::object();
    if (!root.is_object()) return fail("配置格式错误: 顶层应为 JSON 对象");
    Json* node = &root;
    std::string walked;
    for (auto key : path) {
        walked += walked.empty() ? std::string(key) : "." + std::string(key);
        // operator[] inserts a null child when the key is missing, and the next line turns that
        // null into an object.
        Json& child = (*node)[std::string(key)];
        if (child.is_null()) child = Json::object();
        if (!child.is_object()) return fail(fmt::format("配置格式错误: `{}` 应为 JSON 对象", walked));
        node = &child;
    }
    return node;
}

// Converts a page model to its stored form: api falls back to the provider's api_type, an empty
// input list becomes ["text"], the optional counts are written only when given, and cost is always
// present, as zeros when none was sent.
Json stored_model(const ModelConfigInput& m, std::string_view api_type) {
    Json model = Json::object();
    model["id"] = m.id;
    model["name"] = m.name;
    model["api"] = m.api ? *m.api : std::string(api_type);
    model["input"] = m.input.empty() ? std::vector<std::string>{"text"} : m.input;
    if (m.context_window) model["contextWindow"] = *m.context_window;
    if (m.max_tokens) model["maxTokens"] = *m.max_tokens;
    if (m.reasoning) model["reasoning"] = *m.reasoning;
    if (m.cost)
        model["cost"] = {{"input", m.cost->input},
                         {"output", m.cost->output},
                         {"cacheRead", m.cost->cache_read},
                         {"cacheWrite", m.cost->cache_write}};
    else model["cost"] = {{"input", 0}, {"output", 0}, {"cacheRead", 0}, {"cacheWrite", 0}};
    return model;
}

// A stored count as u32: non-negative integers only, keeping the low 32 bits.
OrderedJson stored_u32(const Json* v) {
    if (!v) return nullptr;
    // Values above the u32 range wrap, so 4294967297 reports as 1; negative numbers, floats and
    // non-numbers give null.
    if (v->is_number_unsigned()) return static_cast<std::uint32_t>(v->get<std::uint64_t>());
    if (v->is_number_integer() && v->get<std::int64_t>() >= 0)
        return static_cast<std::uint32_t>(v->get<std::int64_t>());
    return nullptr;
}

// The caller guarantees that m has a string id. name falls back to the id, and is_primary compares
// the full "provider/id" with the primary.
OrderedJson configured_model(const std::string& provider, const Json& m, const std::optional<std::string>& primary) {
    const auto& id = m["id"].get_ref<const std::string&>();
    const std::string full_id = provider + "/" + id;
    const Json* name = at_path(m, {"name"});
    const Json* api = at_path(m, {"api"});
    OrderedJson out = OrderedJson::object();
    out["full_id"] = full_id;
    out["id"] = id;
    out["name"] = name && name->is_string() ? name->get<std::string>() : id;
    out["api_type"] = api && api->is_string() ? OrderedJson(api->get<std::string>()) : OrderedJson(nullptr);
    out["context_window"] = stored_u32(at_path(m, {"contextWindow"}));
    out["max_tokens"] = stored_u32(at_path(m, {"maxTokens"}));
    out["is_primary"] = primary && *primary == full_id;
    return out;
}

}  // namespace

Result<Json> parse_store(std::string_view output) {
    const auto trimmed = utils::text::trim(output);
    // Blank output, as from a missing file, and "{}" both skip the parser and give an empty
    // object.
    if (trimmed.empty() || trimmed == "{}") return Json::object();
    auto parsed = core::parse_json(output);
    if (!parsed) return fail("解析配置失败: " + parsed.error());
    return parsed;
}

Result<std::string> render_store(const Json& store) {
    try {
        // dump throws on strings that are not valid UTF-8, and that exception becomes an error
        // here.
        return store.dump(2);
    } catch (const Json::exception& e) {
        return fail(std::string("序列化配置失败: ") + e.what());
    }
}

std::string rfc3339_utc(std::chrono::sys_time<std::chrono::nanoseconds> time) {
    using namespace std::chrono;
    // Splits the time into the UTC date and the time of day. The fraction uses the shortest of 3,
    // 6 or 9 digits that loses nothing and is dropped when zero: 1.5 s past the minute prints
    // :01.500, and 1.000250 s prints :01.000250.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    const auto nanos = clock.subseconds().count();
    std::string fraction;
    if (nanos % 1'000'000 == 0 && nanos != 0) fraction = fmt::format(".{:03}", nanos / 1'000'000);
    else if (nanos % 1'000 == 0 && nanos != 0) fraction = fmt::format(".{:06}", nanos / 1'000);
    else if (nanos != 0) fraction = fmt::format(".{:09}", nanos);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}+00:00", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count(), fraction);
}

std::optional<std::string> mask_key(const Json* key) {
    if (!key || !key->is_string()) return std::nullopt;
    const auto& k = key->get_ref<const std::string&>();
    // Keys of 8 bytes or fewer show as "****" so that no part is revealed; longer ones show the
    // first and last 4 bytes, so a 12-byte key abcdefghijkl gives abcd...ijkl.
    if (k.size() <= 8) return "****";
    // A cut inside a multi-byte character shows as U+FFFD.
    return utils::text::utf8_lossy(k.substr(0, 4)) + "..." + utils::text::utf8_lossy(k.substr(k.size() - 4));
}

Result<void> apply_save_provider(Json& store, const ProviderSave& save, std::string_view now) {
    // The three containers are ensured first, so a store whose parts have the wrong type fails
    // before the provider entry is written.
    Json* providers = ORVANE_TRY(ensure_objects(store, {"models", "providers"}));
    Json* full_ids = ORVANE_TRY(ensure_objects(store, {"agents", "defaults", "models"}));
    Json* meta = ORVANE_TRY(ensure_objects(store, {"meta"}));

    Json entry = Json::object();
    entry["baseUrl"] = save.base_url;
    entry["models"] = Json::array();
    for (const auto& m : save.models) entry["models"].push_back(stored_model(m, save.api_type));
    // The entry is rebuilt from scratch, so fields of the old entry not written here are dropped;
    // only the key survives when none is sent.
    if (save.api_key && !save.api_key->empty()) {
        entry["apiKey"] = *save.api_key;
    } else if (const Json* old = at_path(*providers, {save.name, "apiKey"}); old && old->is_string()) {
        entry["apiKey"] = *old;  // an empty key field keeps the stored key
    }
    (*providers)[save.name] = std::move(entry);
    // The full ids of the saved models are added as empty objects; ids already there, including
    // those of models no longer in the list, are kept.
    for (const auto& m : save.models) (*full_ids)[save.name + "/" + m.id] = Json::object();
    (*meta)["lastTouchedAt"] = std::string(now);
    return {};
}

void apply_delete_provider(Json& store, std::string_view name) {
    // The trailing slash keeps a provider named "ab" from matching the ids of one named "abc".
    const std::string prefix = std::string(name) + "/";
    if (store.is_object() && store.contains("models") && store["models"].is_object()) {
        Json& models = store["models"];
        if (models.contains("providers") && models["providers"].is_object())
            models["providers"].erase(std::string(name));
    }
    if (const Json* ids = at_path(store, {"agents", "defaults", "models"}); ids && ids->is_object()) {
        Json& full_ids = store["agents"]["defaults"]["models"];
        for (auto it = full_ids.begin(); it != full_ids.end();) {
            // erase returns the next iterator, so deleting during the walk skips nothing.
            if (it.key().starts_with(prefix)) it = full_ids.erase(it);
            else ++it;
        }
    }
    // A primary on the deleted provider is set to null rather than removed, and primary_model then
    // reports none.
    if (const auto primary = primary_model(store); primary && primary->starts_with(prefix))
        store["agents"]["defaults"]["model"]["primary"] = nullptr;
}

Result<void> apply_set_primary(Json& store, std::string_view model_id) {
    // The id is stored as given and is not checked against the configured models.
    Json* model = ORVANE_TRY(ensure_objects(store, {"agents", "defaults", "model"}));
    (*model)["primary"] = std::string(model_id);
    return {};
}

std::optional<std::string> primary_model(const Json& store) {
    const Json* primary = at_path(store, {"agents", "defaults", "model", "primary"});
    if (!primary || !primary->is_string()) return std::nullopt;
    return primary->get<std::string>();
}

Json providers_of(const Json& store) {
    const Json* providers = at_path(store, {"models", "providers"});
    // A providers value that is present but is not an object is returned as it is.
    return providers ? *providers : Json::object();
}

OrderedJson ai_config_overview(const Json& store) {
    const auto primary = primary_model(store);
    OrderedJson overview = OrderedJson::object();
    overview["primary_model"] = primary;
    OrderedJson providers = OrderedJson::array();
    if (const Json* stored = at_path(store, {"models", "providers"}); stored && stored->is_object()) {
        for (const auto& [name, entry] : stored->items()) {
            const Json* base_url = at_path(entry, {"baseUrl"});
            const Json* key = at_path(entry, {"apiKey"});
            const auto masked = mask_key(key);
            OrderedJson provider = OrderedJson::object();
            provider["name"] = name;
            // Each stored provider is reported with defaults for broken fields: base_url becomes
            // "", and models without a string id are skipped.
            provider["base_url"] = base_url && base_url->is_string() ? base_url->get<std::string>() : "";
            provider["api_key_masked"] = masked;
            // has_api_key uses the same test as mask_key, so it is true exactly when a masked key
            // is shown.
            provider["has_api_key"] = key && key->is_string();
            OrderedJson models = OrderedJson::array();
            if (const Json* list = at_path(entry, {"models"}); list && list->is_array())
                for (const auto& m : *list)
                    if (m.is_object() && m.contains("id") && m["id"].is_string())
                        models.push_back(configured_model(name, m, primary));
            provider["models"] = std::move(models);
            providers.push_back(std::move(provider));
        }
    }
    overview["configured_providers"] = std::move(providers);
    OrderedJson available = OrderedJson::array();
    if (const Json* ids = at_path(store, {"agents", "defaults", "models"}); ids && ids->is_object())
        for (const auto& [full_id, ignored] : ids->items()) available.push_back(full_id);
    overview["available_models"] = std::move(available);
    return overview;
}

Json masked_store(const Json& store) {
    // Works on a copy. Only the providers' apiKey values are masked, and a key that is not a
    // string becomes null through mask_key.
    Json copy = store;
    if (copy.is_object() && copy.contains("models") && copy["models"].is_object() &&
        copy["models"].contains("providers") && copy["models"]["providers"].is_object())
        for (auto& [name, entry] : copy["models"]["providers"].items())
            if (entry.is_object() && entry.contains("apiKey")) {
                const auto masked = mask_key(&entry["apiKey"]);
                entry["apiKey"] = masked;
            }
    return copy;
}

namespace {

Result<Json> read_store(bool for_change) {
    // Read with the secret mark because the store holds API keys.
    auto out = read_agent_file(utils::wsl::current_distro(), store_file_path(), utils::shell::Secret::yes);
    // Writing back what could not be read would drop every provider and key. A report without
    // WSL answers the empty store; one of a file that cannot be read answers its error.
    if (!out && for_change) return fail("读取配置失败，未做任何更改: " + out.error().message);
    if (!out && out.error().file) return fail("读取配置失败: " + out.error().message);
    if (!out) return Json::object();
    return parse_store(*out);
}

}  // namespace

Result<Json> read_manager_store() { return read_store(false); }

Result<Json> read_manager_store_for_change() { return read_store(true); }

Result<void> write_manager_store(const Json& store) {
    // The store is rendered with a two-space indent and written whole, owner-only, under the lock
    // that write_whole_file takes itself.
    auto text = render_store(store);
    if (!text) return fail(text.error());
    auto written = write_whole_file(utils::wsl::current_distro(), store_file_path(), *text, FileAccess::owner_only,
                                    utils::shell::Secret::yes);
    if (!written) return fail("写入配置失败: " + written.error());
    return {};
}

}  // namespace orvane_manager::commands::config
