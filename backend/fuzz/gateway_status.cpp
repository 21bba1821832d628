// What the agent's gateway status and control commands print.
#include "commands/service/control.hpp"
#include "commands/service/output.hpp"
#include "commands/skills/answers.hpp"
#include "fuzz_input.hpp"

using namespace orvane_manager::commands;

// No result is checked; only a crash or a sanitizer fault fails the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = orvane_fuzz::text_of(data, size);
    (void)service::status_says_running(text);
    // Each control action judges the same text, so one input reaches every action's reading.
    for (const auto* action : {&service::kStart, &service::kStop, &service::kRestart, &service::kInstall})
        (void)service::judge_control_output(*action, text);
    (void)skills::install_outcome(text);
    (void)skills::uninstall_outcome(text);
    return 0;
}
