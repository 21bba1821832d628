#include "app/application.hpp"

#include <stdexcept>
#include <string>

#include "app/context_thread.hpp"
#include "app/window.hpp"
#include "commands/register_all.hpp"
#include "core/panic.hpp"
#include "utils/text.hpp"

namespace orvane_manager::app {

int run(int argc, char** argv) {
    // The page reaches the back end only through the bridge's two host services (command
    // calls and opening links), which the window installs; the dispatcher answers the calls.
    core::Dispatcher dispatcher;
    commands::register_all(dispatcher);
#if ORVANE_WINDOW_AUTOMATION
    // The test build only: a command body that throws, on the caller's thread and on a worker,
    // so the browser suite sees the window outlive it.
    dispatcher.sync("automation_throw", []() -> core::Reply { throw std::runtime_error("thrown on purpose"); });
    dispatcher.async("automation_throw_async", []() -> core::Reply { throw std::runtime_error("thrown on purpose"); });
#endif

    const Context context = build_on_context_thread(&build_context);

    if (auto ran = run_window(context, dispatcher, argc, argv); !ran)
        panic::panic("运行应用程序时发生错误: " + utils::text::debug_quoted(ran.error()));
    return 0;
}

}  // namespace orvane_manager::app
