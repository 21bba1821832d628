// The agent's box-drawn skills tables (installed, browse, search) and the answers built on them.
// Each answer runs its table reader on the whole text, so the readers are not called apart.
#include "commands/skills/answers.hpp"
#include "fuzz_input.hpp"

using namespace orvane_manager::commands::skills;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = orvane_fuzz::text_of(data, size);
    const auto installed = installed_names(text);  // the installed table, whatever the text starts with
    (void)listing_answer(text);
    (void)browse_answer(text, installed);
    (void)search_answer(text, installed);
    return 0;
}
