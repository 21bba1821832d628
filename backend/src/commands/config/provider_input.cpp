/*
 * Decodes the models argument into ModelConfigInput values using json_struct's field reader. Each
 * element is read as an eight-field record whose nested cost is a four-field record. The
 * duplicate-key record is narrowed to each element and then to its cost, so repeated keys are
 * reported at their own level.
 */
#include "commands/config/provider_input.hpp"

#include <array>

#include "commands/config/json_struct.hpp"
#include "core/ipc_args.hpp"

namespace orvane_manager::commands::config {

namespace {

// Accepts any JSON number, integer or float, as f64.
Result<double> read_f64(const Json& v) {
    if (!v.is_number()) return fail(core::type_error(v, "f64"));
    return v.get<double>();
}

Result<std::vector<std::string>> read_texts(const Json& v) {
    if (!v.is_array()) return fail(core::type_error(v, "a sequence"));
    std::vector<std::string> texts;
    for (const auto& item : v) {
        texts.push_back(ORVANE_TRY(core::read_text(item)));
    }
    return texts;
}

Result<ModelCostConfig> read_cost(const Json& v, const core::DuplicateKeys& duplicates) {
    static constexpr std::array<std::string_view, 4> kNames = {"input", "output", "cache_read", "cache_write"};
    // All four prices are required once cost is given; the slots array lines up with kNames, so
    // one loop reads them in order.
    const auto fields = ORVANE_TRY(struct_fields(v, "ModelCostConfig", kNames, duplicates));
    ModelCostConfig cost;
    double* slots[] = {&cost.input, &cost.output, &cost.cache_read, &cost.cache_write};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        *slots[i] = ORVANE_TRY(required_field(fields[i], kNames[i], read_f64));
    return cost;
}

Result<ModelConfigInput> read_model(const Json& v, const core::DuplicateKeys& duplicates) {
    static constexpr std::array<std::string_view, 8> kNames = {
        "id", "name", "api", "input", "context_window", "max_tokens", "reasoning", "cost"};
    const auto f = ORVANE_TRY(struct_fields(v, "ModelConfigInput", kNames, duplicates));
    ModelConfigInput m;
    m.id = ORVANE_TRY(required_field(f[0], "id", core::read_text));
    m.name = ORVANE_TRY(required_field(f[1], "name", core::read_text));
    // api, the two counts, reasoning and cost may be absent or null. id, name and input are
    // required, so an object without input fails with "missing field `input`".
    m.api = ORVANE_TRY(optional_field<std::string>(f[2], core::read_text));
    m.input = ORVANE_TRY(required_field(f[3], "input", read_texts));
    m.context_window = ORVANE_TRY(optional_field<std::uint32_t>(f[4], core::read_u32));
    m.max_tokens = ORVANE_TRY(optional_field<std::uint32_t>(f[5], core::read_u32));
    m.reasoning = ORVANE_TRY(optional_field<bool>(f[6], core::read_bool));
    m.cost = ORVANE_TRY(
        optional_field<ModelCostConfig>(f[7], [&](const Json& c) { return read_cost(c, duplicates.member("cost")); }));
    return m;
}

}  // namespace

Result<std::vector<ModelConfigInput>> decode_models(const Json& value, const core::DuplicateKeys& duplicates) {
    if (!value.is_array()) return fail(core::type_error(value, "a sequence"));
    std::vector<ModelConfigInput> models;
    for (const auto& item : value) {
        // models.size() before push_back is the index of the element being read.
        models.push_back(ORVANE_TRY(read_model(item, duplicates.element(models.size()))));
    }
    return models;
}

}  // namespace orvane_manager::commands::config
