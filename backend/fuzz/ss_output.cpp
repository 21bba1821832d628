// The port probe's output ("ss -tlnp" cut down to the listener's pid).
#include <charconv>
#include <string>

#include "commands/service/output.hpp"
#include "fuzz_input.hpp"

using namespace orvane_manager::commands::service;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = orvane_fuzz::text_of(data, size);
    if (const auto pid = listener_pid(text)) {
        // A pid is only ever read from its own digits in the output.
        orvane_fuzz::require(text.find(std::to_string(*pid)) != std::string_view::npos);
    }
    return 0;
}
