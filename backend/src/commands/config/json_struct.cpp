/*
 * Maps a JSON record, given either as an array in field order or as an object keyed by field name,
 * to one pointer per named field, which callers then hand to required_field or optional_field.
 */
#include "commands/config/json_struct.hpp"

#include <fmt/format.h>

#include "core/ipc_args.hpp"

namespace orvane_manager::commands::config {

Result<std::vector<const Json*>> struct_fields(const Json& value, std::string_view struct_name,
                                               std::span<const std::string_view> names,
                                               const core::DuplicateKeys& duplicates) {
    const std::size_t count = names.size();
    if (value.is_array()) {
        // An array must have exactly one element per name, and too many and too few get different
        // messages: 3 names and 2 elements gives "invalid length 2, expected struct X with 3
        // elements".
        if (value.size() > count)
            return fail(fmt::format("invalid length {}, expected fewer elements in array", value.size()));
        if (value.size() < count)
            return fail(fmt::format("invalid length {}, expected struct {} with {} element{}", value.size(),
                                    struct_name, count, count == 1 ? "" : "s"));
        std::vector<const Json*> fields;
        for (const auto& item : value) fields.push_back(&item);
        return fields;
    }
    if (!value.is_object()) return fail(core::type_error(value, fmt::format("struct {}", struct_name)));
    // Duplicates are checked only among the requested names, before any lookup, so a repeated
    // unknown key passes.
    if (const auto twice = duplicates.first_among(names)) return fail("duplicate field `" + *twice + "`");
    std::vector<const Json*> fields;
    for (auto name : names) {
        const auto it = value.find(std::string(name));
        fields.push_back(it == value.end() ? nullptr : &*it);
    }
    return fields;
}

}  // namespace orvane_manager::commands::config
