#pragma once
// The skills commands over the agent's command line. All run on the calling thread and wait
// for the agent without a time limit; listings answer a JSON document inside a text.
#include <cstdint>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::skills {

Result<std::string> get_skills_list();
Result<std::string> browse_skills(std::uint32_t page, std::uint32_t size, const std::string& source);
Result<std::string> search_skills(const std::string& query);
Result<std::string> search_hub_skills(const std::string& query, const std::string& source, std::uint32_t limit);
Result<std::string> inspect_skill(const std::string& name);
Result<std::string> install_skill(const std::string& name, const std::string& source);
Result<std::string> uninstall_skill(const std::string& name);
Result<std::string> toggle_skill(const std::string& name, bool enabled);
Result<std::string> configure_skill(const std::string& name, const Json& config);

// The installed skills' names, read anew on every call.
Result<std::vector<std::string>> installed_skill_names();
// The body shared by both search commands.
Result<std::string> search_hub_skills_impl(const std::string& query, const std::string& source, std::uint32_t limit);

}  // namespace orvane_manager::commands::skills
