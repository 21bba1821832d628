// The browse output's footer: the skill count and the page line.
#include <algorithm>
#include <string>

#include "commands/skills/parsers.hpp"
#include "fuzz_input.hpp"

using namespace orvane_manager::commands::skills;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(orvane_fuzz::text_of(data, size));
    std::ranges::replace(text, '\n', ' ');  // as the browse reader hands it over
    (void)parse_total_skills(text);
    const auto page = parse_page_info(text);
    (void)page;
    return 0;
}
