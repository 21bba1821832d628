#include "app/application.hpp"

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

    const Context context = build_on_context_thread(&build_context);

    if (auto ran = run_window(context, dispatcher, argc, argv); !ran)
        panic::panic("运行应用程序时发生错误: " + utils::text::debug_quoted(ran.error()));
    return 0;
}

}  // namespace orvane_manager::app
