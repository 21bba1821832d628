/*
 * Runs the context builder on an 8 MiB thread and turns any failure into a process exit. run_job
 * stores the Context only when the builder returns; an exception leaves it empty after writing a
 * panic record.
 */
#include "app/context_thread.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "core/panic.hpp"
#include "platform/platform.hpp"

namespace orvane_manager::app {

namespace {

struct Job {
    const std::function<Context()>* build;
    std::optional<Context> context;
};

void run_job(Job& job) {
    try {
        job.context = (*job.build)();
    } catch (const std::exception& e) {
        panic::write_record(std::string("panicked at <unknown>:\n") + e.what());
    } catch (...) {
        panic::write_record("panicked at <unknown>");
    }
}

}  // namespace

Context build_on_context_thread(const std::function<Context()>& build) {
    Job job{&build, std::nullopt};
    if (!platform::run_with_stack(kContextStackSize, [&] { run_job(job); }))
        panic::panic("unable to create thread with 8MiB stack");
    // An empty context here means the builder threw; the job is read only after run_with_stack has
    // come back.
    if (!job.context) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(kContextPanicMessage.size()), kContextPanicMessage.data());
        std::fflush(stderr);
        std::exit(101);
    }
    return std::move(*job.context);
}

}  // namespace orvane_manager::app
