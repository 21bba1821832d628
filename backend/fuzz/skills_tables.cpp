// The agent's box-drawn skills tables (installed, browse, search) and the answers built on them.
#include "commands/skills/answers.hpp"
#include "commands/skills/parsers.hpp"
#include "fuzz_input.hpp"

using namespace orvane_manager::commands::skills;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = orvane_fuzz::text_of(data, size);
    (void)parse_skills_table(text);
    (void)parse_browse_table(text);
    (void)parse_search_table(text);
    const auto installed = installed_names(text);
    (void)listing_answer(text);
    (void)browse_answer(text, installed);
    (void)search_answer(text, installed);
    return 0;
}
