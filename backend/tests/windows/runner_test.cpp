// The runners against Wine's cmd.exe: the "/C" line, the exit code, which stream counts, the
// start failure, and both pipes drained together.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/platform.hpp"
#include "support.hpp"
#include "utils/shell.hpp"

namespace {

using orvane_manager::platform::run_child;
namespace shell = orvane_manager::utils::shell;

TEST(WindowsRunners, CmdRunsTheWholeLineAfterSlashC) {
    auto out = shell::run_cmd_command("echo one& echo two  three");
    ASSERT_TRUE(out) << out.error();
    EXPECT_EQ(*out, "one\r\ntwo  three\r\n");  // untrimmed, line breaks as cmd prints them

    // cmd drops the enclosing quotes but knows no backslash escapes: a double quote in the
    // command text reaches it with the backslash the usual quoting put before it.
    auto quoted = shell::run_cmd_command("echo \"a  b\"");
    ASSERT_TRUE(quoted) << quoted.error();
    EXPECT_EQ(*quoted, "\\\"a  b\\\"\r\n");
}

TEST(WindowsRunners, FailureAnswersStandardErrorAndDropsStandardOutput) {
    auto child = run_child("cmd", {"/C", "echo printed& echo complaint 1>&2& exit /b 3"});
    ASSERT_TRUE(child) << child.error();
    EXPECT_EQ(child->exit_code, 3);
    EXPECT_EQ(child->out, "printed\r\n");

    auto out = shell::run_cmd_command("echo printed& echo complaint 1>&2& exit /b 3");
    ASSERT_FALSE(out);
    EXPECT_NE(out.error().find("complaint"), std::string::npos) << out.error();
    EXPECT_EQ(out.error().find("printed"), std::string::npos) << out.error();

    auto silent = shell::run_cmd_command("exit /b 1");
    ASSERT_FALSE(silent);
    EXPECT_EQ(silent.error(), "");
}

TEST(WindowsRunners, StandardInputIsEmpty) {
    // "more" copies its standard input; with an empty one it ends at once with nothing.
    auto out = shell::run_cmd_command("more");
    ASSERT_TRUE(out) << out.error();
    EXPECT_EQ(*out, "");
}

TEST(WindowsRunners, MissingProgramGivesTheStartFailure) {
    auto child = run_child("orvane-no-such-program", {});
    ASSERT_FALSE(child);
    EXPECT_TRUE(child.error().ends_with("(os error 2)")) << child.error();

    auto nul = run_child("cmd", {"/C", std::string("echo a\0b", 8)});
    ASSERT_FALSE(nul);
    EXPECT_EQ(nul.error(), "nul byte found in provided data");
}

TEST(WindowsRunners, BothStreamsLargerThanAPipeAreReadToTheEnd) {
    // Each stream gets well over a pipe buffer, interleaved: a runner that read one stream
    // to its end before the other would wait forever.
    auto child = run_child("cmd", {"/C", "for /L %i in (1,1,1000) do (echo out line %i& echo err line %i 1>&2)"});
    ASSERT_TRUE(child) << child.error();
    EXPECT_EQ(child->exit_code, 0);
    EXPECT_GT(child->out.size(), 10000u);
    EXPECT_GT(child->err.size(), 10000u);
    EXPECT_TRUE(child->out.ends_with("out line 1000\r\n"));
    EXPECT_NE(child->err.find("err line 1000"), std::string::npos);
}

TEST(WindowsRunners, ChildInheritsNoOtherRunsPipes) {
    // Another run's pipe, inheritable while that run creates its child: a child started now
    // that took it along would hold that run open until the child ends.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE other_read = nullptr, other_write = nullptr;
    ASSERT_TRUE(CreatePipe(&other_read, &other_write, &inheritable, 0));

    // The child runs until the file "stop" appears. (No quotes in the line: cmd would see
    // them with their backslashes; the temporary folder has no blanks.)
    orvane_windows_test::TempFolder folder;
    const auto started = folder.path() / "started", stop = folder.path() / "stop";
    auto child = std::async(std::launch::async, [&] {
        return run_child("cmd", {"/C", "echo x> " + started.string() + "& for /L %i in (1,0,2) do (if exist " +
                                           stop.string() + " exit& ping -n 2 127.0.0.1 >NUL)"});
    });
    struct Release {
        std::filesystem::path stop;
        ~Release() { std::ofstream(stop) << "stop"; }
    } release{stop};
    for (int i = 0; i < 1200 && !std::filesystem::exists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(started));

    // The child is running; with our write end closed, no writer may be left.
    CloseHandle(other_write);
    DWORD available = 0;
    const BOOL peeked = PeekNamedPipe(other_read, nullptr, 0, nullptr, &available, nullptr);
    const DWORD error = GetLastError();
    EXPECT_FALSE(peeked);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_BROKEN_PIPE));
    EXPECT_EQ(child.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    std::ofstream(stop) << "stop";
    auto done = child.get();
    ASSERT_TRUE(done) << done.error();
    CloseHandle(other_read);
}

}  // namespace
