// The browse output's "Sources: name: count, ..." line.
#include "commands/skills/parsers.hpp"
#include "fuzz_input.hpp"

using namespace orvane_manager::commands::skills;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SourceCounts sources;
    parse_sources_line(orvane_fuzz::text_of(data, size), sources);
    return 0;
}
