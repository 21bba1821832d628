// Quoting helpers: Windows command lines, bash words, grep and sed escaping.
#include <gtest/gtest.h>

#include "platform/platform.hpp"
#include "utils/quote.hpp"

using namespace orvane_manager::utils::quote;

// Each case pins one rule of windows_argument: an argument is quoted only when it is empty or
// holds a space or tab. Backslashes are doubled only where a quote follows them, whether an
// escaped quote inside or the closing quote. So "C:\path\" stays bare, while "C:\my path\" gains
// quotes and its trailing backslash doubles to "\\" ahead of the closing quote.
TEST(Quote, WindowsArguments) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"", "\"\""},
        {"two words", "\"two words\""},
        {"tab\there", "\"tab\there\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\\"b", "a\\\\\\\"b"},
        {"C:\\path\\", "C:\\path\\"},
        {"C:\\my path\\", "\"C:\\my path\\\\\""},
        {"back\\\\slash", "back\\\\slash"},
    };
    for (const auto& c : cases) EXPECT_EQ(windows_argument(c.in), c.out) << c.in;
    // windows_command_line quotes the program path like any other argument, so
    // "C:\Windows\System32\wsl.exe" is wrapped in quotes here although it holds no space, while
    // "--", "bash" and "-c" stay bare.
    EXPECT_EQ(windows_command_line("C:\\Windows\\System32\\wsl.exe", {"--", "bash", "-c", "echo 'a b'"}),
              "\"C:\\Windows\\System32\\wsl.exe\" -- bash -c \"echo 'a b'\"");
}

TEST(Quote, BashWordsRoundTripThroughBash) {
    // Each value passes through real bash as a printf '%s' argument, so bash_word must keep
    // "$(...)", backticks, embedded single quotes, newlines and non-ASCII text literal, and the
    // empty string must still arrive as one argument.
    for (std::string value : {"", "plain", "it's", "''", "$(rm -rf /) `x` \"q\" \\n", "multi\nline", "中文 值"}) {
        auto out = orvane_manager::platform::run_child("bash", {"-c", "printf '%s' " + bash_word(value)});
        ASSERT_TRUE(out);
        EXPECT_EQ(out->out, value);
    }
}

TEST(Quote, GrepAndSedMatchAndInsertLiterally) {
    const std::string file_line = "KEY.*[x]^$=a/b&c\\d";
    const std::string script = "printf '%s\\n' " + bash_word(file_line) + " other | grep -c " +
                               bash_word("^" + grep_basic_pattern("KEY.*[x]^$=")) + "; printf 'X\\n' | sed " +
                               bash_word("s/X/" + sed_replacement("a/b&c\\d") + "/") + "; printf '%s\\n' " +
                               bash_word(file_line) + " | sed " +
                               bash_word("s/^" + sed_pattern("KEY.*[x]^$=a/b") + "/Z/");
    auto out = orvane_manager::platform::run_child("bash", {"-c", script});
    ASSERT_TRUE(out);
    // grep counts 1 because only the first line starts with the literal prefix. The first sed
    // inserts "a/b&c\d" without "&" standing for the match. The last sed swaps the literal prefix
    // "KEY.*[x]^$=a/b" for Z, leaving "Z&c\d".
    EXPECT_EQ(out->out, "1\na/b&c\\d\nZ&c\\d\n");
}
