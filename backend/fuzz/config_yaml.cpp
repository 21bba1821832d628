// config.yaml as the user or the agent left it: read, and what reads back renders and reads
// back to the same record.
#include "commands/config/config_json.hpp"
#include "commands/config/config_yaml.hpp"
#include "fuzz_input.hpp"
#include "utils/text.hpp"

using namespace orvane_manager::commands::config;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = orvane_fuzz::text_of(data, size);
    const auto config = parse_config_yaml(input);
    if (!config) return 0;
    (void)orvane_manager::dump_json(config_to_json(*config));
    // The writer's texts come from the page's JSON, always valid UTF-8; a file holding other
    // bytes is read (they answer as U+FFFD) but is not one the writer could have written.
    if (orvane_manager::utils::text::utf8_lossy(input) != input) return 0;
    const auto again = parse_config_yaml(render_config_yaml(*config));
    orvane_fuzz::require(again.has_value());
    orvane_fuzz::require(config_to_json(*again) == config_to_json(*config));
    return 0;
}
