// What the installer reads from its probes' output.
#include <gtest/gtest.h>

#include "commands/installer/readers.hpp"

namespace installer = orvane_manager::commands::installer;
using orvane_manager::fail;
using orvane_manager::Result;

namespace {

Result<std::string> printed(std::string text) { return text; }
Result<std::string> runner_error() { return fail("wsl: 执行失败"); }

}  // namespace

TEST(VersionWord, TakesTheFirstWordBeginningWithVOrTheWholeOutput) {
    const struct {
        const char* output;
        std::optional<std::string> version;
    } cases[] = {
        {"Orvane Agent v0.4.2\n", "v0.4.2"},
        {"v1.0", "v1.0"},
        {"Agent v1 v2", "v1"},
        {"  0.4.2 \r\n", "0.4.2"},                           // no "v" at all: the whole trimmed output
        {"Version 1.0 (build 7)", "Version 1.0 (build 7)"},  // a capital V is no "v"
        {"Orvane 0.4.2", std::nullopt},                      // a "v" only inside a word
        {"rev 12", std::nullopt},
        {"vendor build v3", "vendor"},
        {"Orvane\tv2.0\nPython 3.11", "v2.0"},
        {"", std::nullopt},
        {" \n\t", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(installer::version_word(c.output), c.version) << c.output;
}

TEST(ConfigProbes, DefaultModelLine) {
    const struct {
        const char* line;
        bool configured;
    } cases[] = {
        {"  default: openrouter/anthropic/claude-sonnet-4\n", true},
        {"  default:\n", true},
        {"  default: null", true},
        {"  default: \"\"", false},
        {"  default: '\"\"'", false},
        {"  default: \"x\"", true},
        {"", false},
        {"  provider: openrouter", false},
    };
    for (const auto& c : cases) EXPECT_EQ(installer::names_default_model(printed(c.line)), c.configured) << c.line;
    EXPECT_FALSE(installer::names_default_model(runner_error()));
}

TEST(ConfigProbes, ApiKeyLine) {
    const struct {
        const char* line;
        bool configured;
    } cases[] = {
        {"OPENROUTER_API_KEY=sk-or-1234\n", true},
        {"ANTHROPIC_API_KEY= sk-ant-9 ", true},
        {"OPENAI_API_KEY=abc=def", true},  // the text up to the next "=" is "abc"
        {"OPENROUTER_API_KEY=", false},
        {"OPENROUTER_API_KEY=   ", false},
        {"OPENAI_API_KEY==abc", false},  // nothing before the second "="
        {"OPENROUTER_API_KEY=your_key_here", false},
        {"OPENROUTER_API_KEY", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(installer::holds_api_key(printed(c.line)), c.configured) << c.line;
    EXPECT_FALSE(installer::holds_api_key(runner_error()));
}

TEST(ConfigProbes, FolderAnswerAndTrimmedAnswer) {
    EXPECT_TRUE(installer::says_yes(printed("yes\n")));
    EXPECT_FALSE(installer::says_yes(printed("no\n")));
    EXPECT_FALSE(installer::says_yes(printed("yes yes")));
    EXPECT_FALSE(installer::says_yes(runner_error()));
    EXPECT_EQ(installer::trimmed_answer(printed(" 1.54.0\n")), "1.54.0");
    EXPECT_EQ(installer::trimmed_answer(printed("\n")), std::nullopt);
    EXPECT_EQ(installer::trimmed_answer(runner_error()), std::nullopt);
}

TEST(UpdateAvailable, OnlyWhenTheLatestReleaseIsAnotherVersion) {
    const struct {
        const char* current;
        std::optional<std::string> latest;
        bool available;
    } cases[] = {
        {"Orvane Agent v0.4.2", "v0.4.2", false},
        {"Orvane Agent v0.4.2", "0.4.2", false},
        {"0.4.2", "v0.4.2", false},
        {"Orvane Agent v0.4.2", "v0.5.0", true},
        {"Orvane Agent v0.4.2", "v0.4.20", true},
        {"Orvane 0.4.2", "v0.4.2", true},  // the installed version cannot be told: offer it
        {"Orvane Agent v0.4.2", std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(installer::update_available(c.current, c.latest), c.available)
            << c.current << " / " << c.latest.value_or("(none)");
}
