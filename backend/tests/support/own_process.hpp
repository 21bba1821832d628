#pragma once
// Tests of once-per-process state (the installed log, the WSL context) run in a process of
// their own: this test program again, filtered to the one test, so that they pass the same
// whether the suite runs whole, one test at a time or shuffled.
namespace orvane_test {

// In the test program as started: runs the current test in a child copy of it (without the
// caller's ORVANE_LOG), fails the test with the child's output unless it passed there, and
// answers false, so the test returns. In that child it answers true and the test goes on.
bool in_own_process();

}  // namespace orvane_test
