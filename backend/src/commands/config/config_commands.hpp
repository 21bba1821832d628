#pragma once
// get_config / save_config: "config.yaml" read and written whole as the record.
#include <string>

#include "commands/config/config_record.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::config {

// The file as the record; a missing, empty or unreadable file gives every entry unset.
Result<OrvaneConfig> get_config();

// Creates the agent home and its "logs" folder, then replaces the file with the record.
Result<std::string> save_config(const OrvaneConfig& config);

}  // namespace orvane_manager::commands::config
