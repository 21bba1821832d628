// The process runners against the testbed's wsl and cmd stand-ins, with real bash.
#include <gtest/gtest.h>

#include "core/log.hpp"
#include "support/own_process.hpp"
#include "support/testbed.hpp"
#include "utils/quote.hpp"
#include "utils/shell.hpp"

using namespace orvane_manager;
using namespace orvane_manager::utils::shell;

namespace {
// A Distro is built from a string here, and std::nullopt is passed wherever no distribution is
// named.
const Distro kUbuntu = std::string("Ubuntu");
}

// With no distribution, no "-d" pair is added. Either way the command line goes to bash as the
// single argument after "-c". The two distro_debug forms are the ones the log lines checked below
// contain.
TEST(Runner, WslArgumentsWithAndWithoutDistribution) {
    EXPECT_EQ(wsl_arguments(std::nullopt, "ls"), (std::vector<std::string>{"-e", "bash", "-c", "ls"}));
    EXPECT_EQ(wsl_arguments(kUbuntu, "ls"), (std::vector<std::string>{"-d", "Ubuntu", "-e", "bash", "-c", "ls"}));
    EXPECT_EQ(distro_debug(std::nullopt), "None");
    EXPECT_EQ(distro_debug(kUbuntu), "Some(\"Ubuntu\")");
}

// The plain runner answers stdout when the line exits 0 and only stderr when it does not. The long
// runner answers stdout on success and stderr on failure, as the last two checks show.
TEST(Runner, SuccessIsStdoutFailureIsStderr) {
    orvane_test::Testbed tb("fresh");
    tb.activate_in_process();
    EXPECT_EQ(run_wsl_command(kUbuntu, "echo out; echo err >&2").value(), "out\n");
    auto failed = run_wsl_command(kUbuntu, "echo printed; echo problem >&2; exit 1");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "problem\n");  // the printed output is lost
    // With 2>&1 the plain runner fails with an empty text; the long runner answers everything.
    EXPECT_EQ(run_wsl_command(kUbuntu, "echo printed; exit 3 2>&1").error(), "");
    EXPECT_EQ(run_wsl_command_long(kUbuntu, "{ echo printed; echo oops >&2; exit 3; } 2>&1").value(),
              "printed\noops\n");
    EXPECT_EQ(run_wsl_command_long(kUbuntu, "echo bad >&2; exit 2").error(), "bad\n");
    // Without a distribution WSL's default one runs the line.
    EXPECT_EQ(run_wsl_command(std::nullopt, "echo $ORVANE_TESTBED_DISTRO").value(), "Ubuntu\n");
}

TEST(Runner, CommandTextReachesBashUnchanged) {
    orvane_test::Testbed tb("fresh");
    tb.activate_in_process();
    const std::string tricky = "a b  'single' \"double\" $HOME `x` \\ \t end";
    auto out = run_wsl_command(kUbuntu, "printf '%s' " + utils::quote::bash_word(tricky));
    EXPECT_EQ(out.value(), tricky);
    // cmd's echo keeps the double quotes' inner spacing and drops the single quotes, giving "a  b
    // c".
    EXPECT_EQ(run_cmd_command("echo \"a  b\" 'c'").value(), "a  b c\n");

    // A distribution whose default shell is not bash: no shell stands before bash either.
    ::setenv("ORVANE_TESTBED_SHELL", "sh", 1);
    out = run_wsl_command(kUbuntu, "[[ -n $BASH_VERSION ]] && printf '%s' " + utils::quote::bash_word(tricky));
    ::unsetenv("ORVANE_TESTBED_SHELL");
    EXPECT_EQ(out.value(), tricky);
}

TEST(Runner, InvalidUtf8BecomesReplacementAndNothingIsTrimmed) {
    orvane_test::Testbed tb("fresh");
    tb.activate_in_process();
    // The byte 0xFF is no valid UTF-8, so it comes back as U+FFFD, the three bytes EF BF BD,
    // between "a" and "b".
    EXPECT_EQ(run_wsl_command(kUbuntu, "printf 'a\\377b\\n'").value(),
              "a\xEF\xBF\xBD"
              "b\n");
    // Leading and trailing spaces and the blank last line all survive.
    EXPECT_EQ(run_wsl_command(kUbuntu, "printf '  x  \\n\\n'").value(), "  x  \n\n");
}

TEST(Runner, StartFailures) {
    // In the "no-wsl" testbed wsl cannot start, so the error is the "执行失败: " prefix followed by a
    // non-empty reason.
    orvane_test::Testbed tb("no-wsl");
    tb.activate_in_process();
    auto missing = run_wsl_command(kUbuntu, "true");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().starts_with("执行失败: ")) << missing.error();
    EXPECT_GT(missing.error().size(), std::string("执行失败: ").size());
    // The length 8 keeps the NUL byte inside the command text. Such a command is refused with the
    // same start-failure prefix.
    auto nul = run_cmd_command(std::string("echo a\0b", 8));
    ASSERT_FALSE(nul);
    EXPECT_TRUE(nul.error().starts_with("执行失败: "));
}

TEST(Runner, PowershellRunsTheScriptAsOneArgument) {
    orvane_test::Testbed tb("fresh");
    tb.activate_in_process();
    auto out = run_powershell_script("Write-Host \"第一步\"\nWrite-Host 'done'");
    EXPECT_EQ(out.value(), "第一步\ndone\n");
    EXPECT_EQ(orvane_test::read_file(tb.state() / "powershell/000.ps1"), "Write-Host \"第一步\"\nWrite-Host 'done'");
}

TEST(RunnerLog, DebugShowsOutputsButNeverASecret) {
    // log::install may run only once per process, so this test does nothing unless it runs in a
    // process of its own.
    if (!orvane_test::in_own_process()) return;  // the log is installed once per process
    orvane_test::Testbed tb("fresh");
    tb.activate_in_process();
    const auto file = tb.profile() / "app.log";
    log::install(file, "debug");
    run_wsl_command(kUbuntu, "echo visible-output");
    // With Secret::yes the command text, its stdout and its stderr are each logged as
    // kSecretPlaceholder. The check below that "sk-" appears nowhere covers all three.
    run_wsl_command(kUbuntu, "echo sk-secret-123; echo sk-err-456 >&2; exit 1", Secret::yes);
    run_wsl_command(kUbuntu, "echo sk-secret-789", Secret::yes);
    run_wsl_command_long(kUbuntu, "printf 12345");
    const auto text = orvane_test::read_file(file);
    EXPECT_NE(text.find("DEBUG - [Shell] WSL 输出: visible-output\n"), std::string::npos);
    EXPECT_EQ(text.find("sk-"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("INFO - [Shell] 执行 WSL 命令: ") + std::string(kSecretPlaceholder) +
                        " (distro: Some(\"Ubuntu\"))"),
              std::string::npos);
    EXPECT_NE(text.find("WARN - [Shell] WSL 错误: " + std::string(kSecretPlaceholder)), std::string::npos);
    EXPECT_NE(text.find("INFO - [Shell] 执行 WSL 命令（超时 120s）: printf 12345 (distro: Some(\"Ubuntu\"))"),
              std::string::npos);
    // The long runner logs only the output's length, 5 for "12345", not the output itself.
    EXPECT_NE(text.find("INFO - [Shell] WSL 输出长度: 5 字符"), std::string::npos);
}
