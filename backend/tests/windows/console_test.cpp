// The visible console: started without waiting; the stand-in wsl.exe records what it got.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/platform.hpp"
#include "support.hpp"

namespace {

namespace platform = orvane_manager::platform;
using orvane_windows_test::reported_arguments;
using orvane_windows_test::set_environment;
using orvane_windows_test::TempFolder;

// The record once the console's program has written it (the console is not waited for).
std::string wait_for_record(const std::filesystem::path& file) {
    for (int i = 0; i < 300; ++i) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        if (!s.str().empty()) return s.str();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

class Console : public ::testing::Test {
protected:
    void SetUp() override { set_environment(L"ORVANE_WSL_RECORD", record_.wstring()); }
    void TearDown() override { SetEnvironmentVariableW(L"ORVANE_WSL_RECORD", nullptr); }
    TempFolder folder_;
    std::filesystem::path record_ = folder_.path() / "wsl-record";
};

TEST_F(Console, ProgramStartsInItsOwnConsoleWithItsArguments) {
    ASSERT_TRUE(platform::start_visible_console("wsl", {"-e", "a b", "say \"hi\"", "end\\"}));
    EXPECT_EQ(reported_arguments(wait_for_record(record_)), (std::vector<std::string>{"a b", "say \"hi\"", "end\\"}));
}

TEST_F(Console, TerminalLineReachesWslThroughStartAndCmd) {
    // The terminal's own line: cmd starts a second cmd in a new console, which runs wsl; the
    // command line, given without -e, goes to the default shell as written.
    ASSERT_TRUE(
        platform::start_visible_console("cmd", {"/C", "start", "cmd", "/K", "wsl -d Ubuntu bash /tmp/orvane_cmd.sh"}));
    EXPECT_EQ(reported_arguments(wait_for_record(record_)),
              (std::vector<std::string>{"-d", "Ubuntu", "bash", "-c", "bash /tmp/orvane_cmd.sh"}));
}

TEST(WindowsConsole, MissingProgramFailsToStart) {
    auto started = platform::start_visible_console("orvane-no-such-program", {});
    ASSERT_FALSE(started);
    EXPECT_TRUE(started.error().ends_with("(os error 2)")) << started.error();
}

}  // namespace
