#include "app/context_thread.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "core/panic.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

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

#ifdef _WIN32
DWORD WINAPI thread_main(LPVOID job) {
    run_job(*static_cast<Job*>(job));
    return 0;
}

bool run_on_large_stack(Job& job) {
    HANDLE thread = CreateThread(nullptr, kContextStackSize, thread_main, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) return false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return true;
}
#else
void* thread_main(void* job) {
    run_job(*static_cast<Job*>(job));
    return nullptr;
}

bool run_on_large_stack(Job& job) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_t thread;
    const bool created = pthread_attr_setstacksize(&attributes, kContextStackSize) == 0 &&
                         pthread_create(&thread, &attributes, thread_main, &job) == 0;
    pthread_attr_destroy(&attributes);
    if (!created) return false;
    pthread_join(thread, nullptr);
    return true;
}
#endif

}  // namespace

Context build_on_context_thread(const std::function<Context()>& build) {
    Job job{&build, std::nullopt};
    if (!run_on_large_stack(job)) panic::panic("unable to create thread with 8MiB stack");
    if (!job.context) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(kContextPanicMessage.size()), kContextPanicMessage.data());
        std::fflush(stderr);
        std::exit(101);
    }
    return std::move(*job.context);
}

}  // namespace orvane_manager::app
