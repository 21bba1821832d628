// The gateway's log and journal lines: the logs page, the process list, the work-process view.
#include "commands/service/output.hpp"
#include "fuzz_input.hpp"

using namespace orvane_manager::commands::service;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = orvane_fuzz::text_of(data, size);
    (void)log_lines(text);
    (void)task_lines(text);
    (void)work_process_lines(text);
    return 0;
}
