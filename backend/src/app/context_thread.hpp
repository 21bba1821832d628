#pragma once
// Builds the application context on a thread of its own with an 8 MiB stack, as start-up
// does, and waits for it.
#include <cstddef>
#include <functional>

#include "app/context.hpp"

namespace orvane_manager::app {

inline constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

// The text written to standard error when building the context fails.
inline constexpr std::string_view kContextPanicMessage =
    "the generated application context panicked during its creation";

// Runs `build` on the context thread. When the thread cannot be created the process panics
// with "unable to create thread with 8MiB stack"; when `build` throws, the panic record is
// written, the fixed message goes to standard error and the process exits with code 101.
Context build_on_context_thread(const std::function<Context()>& build);

}  // namespace orvane_manager::app
