#pragma once
// Object keys given more than once in a JSON text. The value itself keeps the later of them
// (as for free values); record decoders ask here and refuse a field given twice.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.hpp"
#include "core/result.hpp"

namespace orvane_manager::core {

// The repeated keys of one parsed text, seen from one of its values (the root at first).
class DuplicateKeys {
public:
    DuplicateKeys() = default;

    // The same list, seen from the member `key` or the element `index` of this value.
    DuplicateKeys member(std::string_view key) const;
    DuplicateKeys element(std::size_t index) const;

    // The first of `names` given more than once directly in this object, in text order.
    std::optional<std::string> first_among(std::span<const std::string_view> names) const;

    // Notes that `key` came again in the object at the JSON pointer `object`.
    void add(std::string object, std::string key);

private:
    using List = std::vector<std::pair<std::string, std::string>>;  // (object pointer, key)
    std::shared_ptr<List> list_;
    std::string at_;  // this value's JSON pointer
};

struct ParsedJson {
    Json value;
    DuplicateKeys duplicates;
};

// Parses one JSON text (the later of two equal keys is kept) and notes every repeated key.
// The error is the reader's message; a text nested deeper than `kMaxNesting` is refused with
// `nesting_error()`.
Result<ParsedJson> parse_json_noting_duplicates(std::string_view text);

// The same value alone, for texts whose repeated keys nobody asks about.
Result<Json> parse_json(std::string_view text);

std::string nesting_error();

}  // namespace orvane_manager::core
