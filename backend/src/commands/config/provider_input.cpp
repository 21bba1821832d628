#include "commands/config/provider_input.hpp"

#include <array>

#include "commands/config/json_struct.hpp"
#include "core/ipc_args.hpp"

namespace orvane_manager::commands::config {

namespace {

Result<double> read_f64(const Json& v) {
    if (!v.is_number()) return fail(core::type_error(v, "f64"));
    return v.get<double>();
}

Result<std::vector<std::string>> read_texts(const Json& v) {
    if (!v.is_array()) return fail(core::type_error(v, "a sequence"));
    std::vector<std::string> texts;
    for (const auto& item : v) {
        auto t = core::read_text(item);
        if (!t) return fail(std::move(t.error()));
        texts.push_back(std::move(*t));
    }
    return texts;
}

Result<ModelCostConfig> read_cost(const Json& v, const core::DuplicateKeys& duplicates) {
    static constexpr std::array<std::string_view, 4> kNames = {"input", "output", "cache_read", "cache_write"};
    auto fields = struct_fields(v, "ModelCostConfig", kNames, duplicates);
    if (!fields) return fail(std::move(fields.error()));
    ModelCostConfig cost;
    double* slots[] = {&cost.input, &cost.output, &cost.cache_read, &cost.cache_write};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        auto r = required_field((*fields)[i], kNames[i], read_f64);
        if (!r) return fail(std::move(r.error()));
        *slots[i] = *r;
    }
    return cost;
}

Result<ModelConfigInput> read_model(const Json& v, const core::DuplicateKeys& duplicates) {
    static constexpr std::array<std::string_view, 8> kNames = {"id",         "name",       "api",       "input",
                                                               "context_window", "max_tokens", "reasoning", "cost"};
    auto fields = struct_fields(v, "ModelConfigInput", kNames, duplicates);
    if (!fields) return fail(std::move(fields.error()));
    const auto& f = *fields;
    ModelConfigInput m;
    auto id = required_field(f[0], "id", core::read_text);
    if (!id) return fail(std::move(id.error()));
    auto name = required_field(f[1], "name", core::read_text);
    if (!name) return fail(std::move(name.error()));
    auto api = optional_field<std::string>(f[2], core::read_text);
    if (!api) return fail(std::move(api.error()));
    auto input = required_field(f[3], "input", read_texts);
    if (!input) return fail(std::move(input.error()));
    auto context_window = optional_field<std::uint32_t>(f[4], core::read_u32);
    if (!context_window) return fail(std::move(context_window.error()));
    auto max_tokens = optional_field<std::uint32_t>(f[5], core::read_u32);
    if (!max_tokens) return fail(std::move(max_tokens.error()));
    auto reasoning = optional_field<bool>(f[6], core::read_bool);
    if (!reasoning) return fail(std::move(reasoning.error()));
    auto cost = optional_field<ModelCostConfig>(
        f[7], [&](const Json& c) { return read_cost(c, duplicates.member("cost")); });
    if (!cost) return fail(std::move(cost.error()));
    m.id = std::move(*id);
    m.name = std::move(*name);
    m.api = std::move(*api);
    m.input = std::move(*input);
    m.context_window = *context_window;
    m.max_tokens = *max_tokens;
    m.reasoning = *reasoning;
    m.cost = *cost;
    return m;
}

}  // namespace

Result<std::vector<ModelConfigInput>> decode_models(const Json& value, const core::DuplicateKeys& duplicates) {
    if (!value.is_array()) return fail(core::type_error(value, "a sequence"));
    std::vector<ModelConfigInput> models;
    for (const auto& item : value) {
        auto m = read_model(item, duplicates.element(models.size()));
        if (!m) return fail(std::move(m.error()));
        models.push_back(std::move(*m));
    }
    return models;
}

}  // namespace orvane_manager::commands::config
