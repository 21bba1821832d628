#pragma once
// The configuration record as JSON: the `config` argument of save_config (an object or an
// array of the entries in order) and the answer of get_config (every entry, nulls included).
#include "commands/config/config_record.hpp"
#include "core/json_duplicates.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::config {

// Reads the record; the messages name what was expected ("struct OrvaneConfig with 8 elements").
// `duplicates`: the keys that the argument's text gave twice; a record field among them is refused.
Result<OrvaneConfig> decode_config(const Json& value, const core::DuplicateKeys& duplicates = {});

// Every entry and field in declaration order; unset ones as null.
OrderedJson config_to_json(const OrvaneConfig& config);

}  // namespace orvane_manager::commands::config
