#include "support/own_process.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.hpp"

namespace orvane_test {

namespace {
// Names the test that a child copy of the program runs for its parent.
constexpr const char* kMarker = "ORVANE_TEST_OWN_PROCESS";
}  // namespace

bool in_own_process() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    if (const char* marker = std::getenv(kMarker); marker && name == marker) return true;

    const auto program = std::filesystem::read_symlink("/proc/self/exe").string();
    auto child = orvane_manager::platform::run_child(
        "env", {"-u", "ORVANE_LOG", "-u", "GTEST_OUTPUT", std::string(kMarker) + "=" + name, program,
                "--gtest_filter=" + name, "--gtest_repeat=1", "--gtest_shuffle=0", "--gtest_color=no"});
    if (!child) {
        ADD_FAILURE() << "the child process for " << name << " did not start: " << child.error();
        return false;
    }
    // A filter that matched nothing would pass without running the test.
    const bool ran = child->out.find("[  PASSED  ] 1 test.") != std::string::npos;
    EXPECT_TRUE(child->exit_code == 0 && ran) << name << " in its own process (exit code " << child->exit_code << "):\n"
                                              << child->out << child->err;
    return false;
}

}  // namespace orvane_test
