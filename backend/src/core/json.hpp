#pragma once
// Two JSON flavours: `Json` keeps object keys sorted (objects built from dynamic values),
// `OrderedJson` keeps insertion order (records written in declaration order).
#include <nlohmann/json.hpp>

namespace orvane_manager {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Converts a sorted-key value into the answer type; the keys stay in ascending order. Texts
// read from outside files may hold bytes that are not UTF-8: they become U+FFFD, as in every
// answer, instead of an exception.
inline OrderedJson to_ordered(const Json& value) {
    return OrderedJson::parse(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Compact rendering as UTF-8 (invalid bytes become U+FFFD instead of throwing).
inline std::string dump_json(const OrderedJson& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace orvane_manager
