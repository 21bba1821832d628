// The command-line quoting through real Windows process creation: what the stand-in wsl.exe
// receives, parsed by the C runtime's usual rules, is exactly what the back end passed; and the
// WSL runners' command text reaches bash inside the distribution as its one argument after -c.
#include <gtest/gtest.h>

#include "platform/platform.hpp"
#include "support.hpp"
#include "support/hostile_values.hpp"
#include "utils/quote.hpp"
#include "utils/shell.hpp"

namespace {

using orvane_manager::platform::run_child;
using orvane_windows_test::reported_arguments;
namespace shell = orvane_manager::utils::shell;

const std::vector<std::string> kHardArguments = {
    "plain",
    "",
    "two words",
    "tab\there",
    "trailing\\",
    "trailing two\\\\",
    "C:\\Program Files\\",
    "say \"hi\"",
    "\"",
    "back\\\"slash quote",
    "\\\\server\\share\\",
    "a\\\\\"b",
    "it's 'single'",
    "line one\nline two",
    "中文 参数 ✓",
    "  leading and trailing  ",
    "%PATH% & | < > ^",
};

TEST(WindowsArguments, HardCasesArriveExactly) {
    // After -e the stand-in reports the program's arguments as Windows splits its line.
    for (const auto& arg : kHardArguments) {
        auto child = run_child("wsl", {"-e", arg, "next"});
        ASSERT_TRUE(child) << child.error();
        EXPECT_EQ(reported_arguments(child->out), (std::vector<std::string>{arg, "next"})) << "argument: " << arg;
    }
    auto with_exec = kHardArguments;
    with_exec.insert(with_exec.begin(), "-e");
    auto all = run_child("wsl", with_exec);
    ASSERT_TRUE(all) << all.error();
    EXPECT_EQ(reported_arguments(all->out), kHardArguments);
}

TEST(WindowsArguments, WslRunnerPassesTheCommandTextAsOneArgument) {
    const std::string command = "echo \"a b\" 'c d' $HOME \\ \t end\\";
    auto without = shell::run_wsl_command(std::nullopt, command);
    ASSERT_TRUE(without) << without.error();
    EXPECT_EQ(reported_arguments(*without), (std::vector<std::string>{"bash", "-c", command}));

    auto with = shell::run_wsl_command_long(std::string("Ubuntu"), command + " 2>&1");
    ASSERT_TRUE(with) << with.error();
    EXPECT_EQ(reported_arguments(*with), (std::vector<std::string>{"-d", "Ubuntu", "bash", "-c", command + " 2>&1"}));
}

TEST(WindowsArguments, EveryHostileValueArrivesInBashsArgumentsExactly) {
    for (const auto& [label, text] : orvane_test::kHostileValues) {
        const std::string value(text);
        for (const auto& command : {value, "printf '%s' " + orvane_manager::utils::quote::bash_word(value)}) {
            auto out = shell::run_wsl_command(std::string("Ubuntu"), command);
            ASSERT_TRUE(out) << out.error();
            EXPECT_EQ(reported_arguments(*out), (std::vector<std::string>{"-d", "Ubuntu", "bash", "-c", command}))
                << label;
        }
        auto without = shell::run_wsl_command_long(std::nullopt, value);
        ASSERT_TRUE(without) << without.error();
        EXPECT_EQ(reported_arguments(*without), (std::vector<std::string>{"bash", "-c", value})) << label;
    }
}

TEST(WindowsArguments, AfterTheSeparatorTheDefaultShellGetsTheLineAsWritten) {
    // What the runners used to start: the rest of the line goes to the default shell, whose own
    // parse would expand the variable and take the quotes away.
    auto child = run_child("wsl", {"-d", "Ubuntu", "--", "bash", "-c", "echo '$HOME' \"x\""});
    ASSERT_TRUE(child) << child.error();
    EXPECT_EQ(reported_arguments(child->out),
              (std::vector<std::string>{"-d", "Ubuntu", "bash", "-c", "bash -c \"echo '$HOME' \\\"x\\\"\""}));
}

}  // namespace
