// A skill's SKILL.md as the agent's inspect prints it: front matter and content; a name, NUL,
// the output for the detail answer.
#include "commands/skills/answers.hpp"
#include "commands/skills/parsers.hpp"
#include "fuzz_input.hpp"

using namespace orvane_manager::commands::skills;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = orvane_fuzz::text_of(data, size);
    (void)parse_skill_front_matter(input);
    const auto [name, output] = orvane_fuzz::split_at_nul(input);
    (void)detail_answer(name, output);
    return 0;
}
