// The Windows command-line limit: a line longer than CreateProcessW takes starts nothing, and
// the staged write of a large file starts every one of its lines, each reaching wsl.exe whole.
#include <gtest/gtest.h>

#include "commands/config/file_write.hpp"
#include "support.hpp"
#include "utils/shell.hpp"

namespace {

namespace shell = orvane_manager::utils::shell;
using orvane_windows_test::reported_arguments;

TEST(WindowsCommandLine, ALineOverTheLimitStartsNothing) {
    const std::string command = ": '" + std::string(shell::kCommandLineLimit, 'a') + "'";
    EXPECT_FALSE(shell::fits_wsl_command_line("Ubuntu", command));
    const auto r = shell::run_wsl_command("Ubuntu", command);
    ASSERT_FALSE(r) << "started, the command received as " << reported_arguments(*r).back().size() << " bytes of "
                    << command.size();
    EXPECT_NE(r.error().find("206"), std::string::npos) << r.error().substr(0, 200);
}

TEST(WindowsCommandLine, EveryLineOfALargeWriteStarts) {
    std::string content;
    for (int i = 0; content.size() < 300'000; ++i) content += "\"quoted\\\" it's 中文 🚀 " + std::to_string(i) + "\n";
    const auto lines = orvane_manager::commands::config::whole_file_write_lines(
        "Ubuntu", "/home/u/.orvane/config.yaml", content, orvane_manager::commands::config::FileAccess::standard,
        "0123456789abcdef");
    ASSERT_TRUE(lines) << lines.error();
    EXPECT_GT(lines->size(), 9u);
    for (const auto& line : *lines) {
        const auto r = shell::run_wsl_command("Ubuntu", line);
        ASSERT_TRUE(r) << r.error().substr(0, 200);
        const auto words = reported_arguments(*r);
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words.back(), line);
    }
}

}  // namespace
