#pragma once
// The agent's first configuration files, as init_orvane_config writes them (each line ended by
// a line break).
#include <string_view>

namespace orvane_manager::commands::installer {

// "config.yaml": the model, terminal, browser, file, memory, display and skills sections.
extern const std::string_view kConfigTemplate;

// ".env": the provider key placeholder, the API server switch and port, the Windows user.
extern const std::string_view kEnvTemplate;

// The value of the template's provider key line: the environment check counts it as no key.
inline constexpr std::string_view kKeyPlaceholder = "your_key_here";

}  // namespace orvane_manager::commands::installer
