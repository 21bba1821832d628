#pragma once
// What the agent's skills output means: the documents and messages the commands answer.
// Pure apart from info records.
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace orvane_manager::commands::skills {

inline constexpr std::string_view kEmptyBrowsePage =
    R"({"skills":[],"page":1,"total_pages":1,"total_skills":0,"sources":{}})";

// Nothing but white space (Unicode White_Space).
bool is_blank(std::string_view output);

// The installed-list answer: the fallback for blank output, JSON that the agent printed
// itself passed through, else the table as a document.
std::string listing_answer(std::string_view output);

// The names of the installed list, in table order.
std::vector<std::string> installed_names(std::string_view listing_output);

// A browse page or search result, entries marked installed by exact name.
std::string browse_answer(std::string_view output, const std::vector<std::string>& installed);
std::string search_answer(std::string_view output, const std::vector<std::string>& installed);

// A skill's details from its non-blank inspect output.
std::string detail_answer(std::string_view name, std::string_view output);

// The success words of the install and uninstall runs, or the failure with the whole output.
Result<std::string> install_outcome(std::string_view output);
Result<std::string> uninstall_outcome(std::string_view output);

}  // namespace orvane_manager::commands::skills
