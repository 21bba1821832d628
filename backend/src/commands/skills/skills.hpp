#pragma once
// The skills module: the agent's skills sub-commands, their output parsers and the
// catalogue mirror. Every record of the module is written under this target.
#include <string_view>

namespace orvane_manager::commands::skills {

inline constexpr std::string_view kTarget = "orvane_manager::commands::skills";

}  // namespace orvane_manager::commands::skills
