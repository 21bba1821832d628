#pragma once
// Reading a JSON object or array as a record with named fields in order, with the record
// decoder's messages: "invalid type: ..., expected struct X", "invalid length N, expected
// struct X with K elements", "invalid length N, expected fewer elements in array",
// "missing field `x`".
#include <span>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "core/json_duplicates.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::config {

// One pointer per field, in field order: the field's value, or null when an object lacks it.
// A field that the object's text gave twice is "duplicate field `name`".
Result<std::vector<const Json*>> struct_fields(const Json& value, std::string_view struct_name,
                                               std::span<const std::string_view> names,
                                               const core::DuplicateKeys& duplicates = {});

// A required field: absent is "missing field `name`"; present values go to `read`.
template <class Read>
auto required_field(const Json* value, std::string_view name, Read read) -> decltype(read(*value)) {
    if (!value) return fail("missing field `" + std::string(name) + "`");
    return read(*value);
}

// An optional field: absent or null is none.
template <class T, class Read>
Result<std::optional<T>> optional_field(const Json* value, Read read) {
    if (!value || value->is_null()) return std::optional<T>{};
    auto r = read(*value);
    if (!r) return fail(std::move(r.error()));
    return std::optional<T>(std::move(*r));
}

}  // namespace orvane_manager::commands::config
