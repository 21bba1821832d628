#pragma once
// Two JSON flavours: `Json` keeps object keys sorted (objects built from dynamic values),
// `OrderedJson` keeps insertion order (records written in declaration order).
#include <optional>

#include <nlohmann/json.hpp>

// An absent optional is written as null, and null reads back as absent. The library in use
// (3.11) has no conversion of its own for std::optional.
template <class T>
struct nlohmann::adl_serializer<std::optional<T>> {
    template <class BasicJson>
    static void to_json(BasicJson& j, const std::optional<T>& value) {
        if (value) j = *value;
        else j = nullptr;
    }
    template <class BasicJson>
    static void from_json(const BasicJson& j, std::optional<T>& value) {
        if (j.is_null()) value.reset();
        else value = j.template get<T>();
    }
};

namespace orvane_manager {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// How deep arrays and objects (and YAML's sequences and mappings) may nest in a text read from
// outside. Copying, comparing and writing a value recurse once per level, on threads whose
// stacks may hold only 1 or 2 MB (Windows' defaults), so deeper texts are refused before any
// value is built; no real argument or file comes near this.
inline constexpr std::size_t kMaxNesting = 128;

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
