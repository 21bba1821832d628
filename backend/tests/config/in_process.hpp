#pragma once
// Runs commands inside this test process (not through orvane-invoke), so that calls overlap
// in one back end as they do in the application. The process takes on the environment of an
// active testbed; the process-wide WSL context is filled once, so every in-process test of
// the suite shares one testbed (SharedTestbed).
#include <string>

#include "core/ipc.hpp"
#include "support/testbed.hpp"

namespace orvane_test {

// The testbed of every in-process test; its environment is this process's from then on.
Testbed& shared_testbed();

// One call through the real dispatcher; waits for its answer.
orvane_manager::core::Answer call(const std::string& command, const orvane_manager::Json& args);

}  // namespace orvane_test
