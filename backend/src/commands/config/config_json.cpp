/*
 * Converts the configuration record to and from JSON by walking each record type's field table.
 * decode_config goes through decode_record, which checks the shape and any repeated keys, then
 * hands each present field to decode_value; that one picks a reader by the field's type and
 * recurses into decode_record for sections. config_to_json walks the same tables through
 * value_to_json, so it writes fields in declaration order.
 */
#include "commands/config/config_json.hpp"

#include <fmt/format.h>

#include "core/ipc_args.hpp"

namespace orvane_manager::commands::config {

namespace {

template <class T>
Result<T> decode_value(const Json& value, const core::DuplicateKeys& duplicates);

template <Section S>
Result<S> decode_record(const Json& value, const core::DuplicateKeys& duplicates) {
    constexpr std::size_t count = field_count<S>();
    // An array is read by position and must have exactly one element per field. Overlong and short
    // arrays get different messages.
    if (!value.is_object() && !value.is_array())
        return fail(core::type_error(value, fmt::format("struct {}", S::kStruct)));
    if (value.is_array() && value.size() > count)
        return fail(fmt::format("invalid length {}, expected fewer elements in array", value.size()));
    // For example, OrvaneConfig has 8 fields, so a 7-element array fails with "invalid length 7,
    // expected struct OrvaneConfig with 8 elements".
    if (value.is_array() && value.size() < count)
        return fail(fmt::format("invalid length {}, expected struct {} with {} element{}", value.size(), S::kStruct,
                                count, count == 1 ? "" : "s"));
    if (value.is_object()) {
        std::vector<std::string_view> names;
        for_each_field<S>([&](const auto& f) { names.push_back(f.name); });
        // Only this record's own field names are checked here. Nested records are checked against
        // the narrowed duplicates passed down below.
        if (const auto twice = duplicates.first_among(names)) return fail("duplicate field `" + *twice + "`");
    }
    S record;
    std::string error;
    std::size_t index = 0;
    for_each_field<S>([&](const auto& f) {
        // The position is taken before the early return, so it still matches the field's place in
        // the table.
        const std::size_t position = index++;
        // Once a field has failed, the rest are skipped so that the first message is kept.
        if (!error.empty()) return;
        const Json* item = nullptr;
        if (value.is_array()) {
            item = &value[position];
        } else if (auto it = value.find(std::string(f.name)); it != value.end()) {
            item = &*it;
        }
        if (!item || item->is_null()) return;  // absent or null: unset
        using T = typename std::remove_reference_t<decltype(record.*(f.member))>::value_type;
        // Duplicates are narrowed by element position for arrays and by member name for objects,
        // following the same path as the value.
        auto decoded =
            decode_value<T>(*item, value.is_array() ? duplicates.element(position) : duplicates.member(f.name));
        if (decoded) record.*(f.member) = std::move(*decoded);
        else error = std::move(decoded.error());
    });
    if (!error.empty()) return fail(std::move(error));
    return record;
}

template <class T>
Result<T> decode_value(const Json& value, const core::DuplicateKeys& duplicates) {
    // Leaf types use the core readers, and free Json values are kept as given. Any other type is a
    // section and recurses.
    if constexpr (std::is_same_v<T, std::string>) return core::read_text(value);
    else if constexpr (std::is_same_v<T, std::uint32_t>) return core::read_u32(value);
    else if constexpr (std::is_same_v<T, bool>) return core::read_bool(value);
    else if constexpr (std::is_same_v<T, Json>) return value;
    else return decode_record<T>(value, duplicates);
}

template <class T>
OrderedJson value_to_json(const T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return to_ordered(value);
    } else if constexpr (Section<T>) {
        OrderedJson out = OrderedJson::object();
        for_each_field<T>([&](const auto& f) {
            const auto& slot = value.*(f.member);
            // An unset slot is written as an explicit null, not left out, so every key always
            // appears.
            out[std::string(f.name)] = slot ? value_to_json(*slot) : OrderedJson(nullptr);
        });
        return out;
    } else {
        return OrderedJson(value);
    }
}

}  // namespace

Result<OrvaneConfig> decode_config(const Json& value, const core::DuplicateKeys& duplicates) {
    return decode_record<OrvaneConfig>(value, duplicates);
}

OrderedJson config_to_json(const OrvaneConfig& config) { return value_to_json(config); }

}  // namespace orvane_manager::commands::config
