#pragma once
// The configuration record as the YAML file "config.yaml".
#include <string>
#include <string_view>

#include "commands/config/config_record.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::config {

// Reads the whole file text: one mapping document (no content: every entry unset); keys that
// the record does not declare are skipped, a key given twice is refused.
Result<OrvaneConfig> parse_config_yaml(std::string_view text);

// One block-style document with all eight keys in order, unset entries and fields as null,
// ending with a line break.
std::string render_config_yaml(const OrvaneConfig& config);

}  // namespace orvane_manager::commands::config
