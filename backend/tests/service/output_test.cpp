// Readers of the service one-liners' output.
#include <gtest/gtest.h>

#include "commands/service/output.hpp"
#include "utils/text.hpp"

namespace service = orvane_manager::commands::service;
using Lines = std::vector<std::string>;

// Any line holding lowercase "running" counts, so "Gateway is not running" is true; "inactive
// (dead)", an empty line and capital "Running" are false.
TEST(ServiceOutput, StatusLineCountsAnyRunning) {
    EXPECT_TRUE(service::status_says_running("     Active: active (running) since Mon 2024-01-01"));
    EXPECT_TRUE(service::status_says_running("Gateway is not running"));
    EXPECT_FALSE(service::status_says_running("     Active: inactive (dead)"));
    EXPECT_FALSE(service::status_says_running(""));
    EXPECT_FALSE(service::status_says_running("Running"));  // case-sensitive
}

// The pid is read when the trimmed output is exactly one unsigned decimal with at most one leading
// plus; 4294967295 is the largest value that fits 32 bits, so one more is refused, and two lines,
// even equal ones, give no pid.
TEST(ServiceOutput, ListenerPid) {
    struct Case {
        std::string output;
        std::optional<std::uint32_t> pid;
    };
    const std::vector<Case> cases = {
        {"4242\n", 4242},
        {"  17 \r\n", 17},
        {"+99", 99},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},  // overflow
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"4242\n4242\n", std::nullopt},  // the same process on two sockets
        {"-5", std::nullopt},
        {"++5", std::nullopt},
        {"+", std::nullopt},
        {"12a", std::nullopt},
        {"users:((\"python3\"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(service::listener_pid(c.output), c.pid) << c.output;
}

// Empty and whitespace-only lines are dropped; kept lines keep their leading and trailing blanks
// and tabs but lose the carriage return, so "\tb \r" becomes "\tb ", and a last line without a
// line feed is kept.
TEST(ServiceOutput, LogLinesDropBlankAndKeepIndent) {
    EXPECT_EQ(service::log_lines("a\n  indented\n   \n\n\tb \r\nlast"), (Lines{"a", "  indented", "\tb ", "last"}));
    EXPECT_EQ(service::log_lines("one\n"), (Lines{"one"}));
    EXPECT_EQ(service::log_lines(""), Lines{});
    EXPECT_EQ(service::log_lines(" \n\t\n"), Lines{});
}

// Each line is trimmed and a line left empty is kept in place; empty input gives no lines, and the
// final line feed adds no empty entry.
TEST(ServiceOutput, TaskLinesTrimAndKeepBlank) {
    EXPECT_EQ(service::task_lines(" npm install   \n\n   \ncurl -s x\n"), (Lines{"npm install", "", "curl -s x"}));
    EXPECT_EQ(service::task_lines(""), Lines{});
}

// A tool_call or function_call marker gives the word after it, an "Executing" marker with a colon
// gives the trimmed rest, and a line without a usable marker is trimmed and kept whole; the result
// is then limited to 150 bytes plus "...".
TEST(ServiceOutput, WorkProcessLine) {
    const std::string a150(150, 'a');
    // 149 ASCII bytes, then a three-byte character across the 150-byte cut.
    const std::string cut_inside = std::string(149, 'b') + "中文";
    struct Case {
        std::string line;
        std::string mapped;
    };
    const std::vector<Case> cases = {
        {"2024-01-01 INFO tool_call web_search", "web_search"},
        {"  function_call read_file  ", "read_file"},
        {"tool_call", "tool_call"},
        {"INFO Executing: ls -la ", "ls -la"},
        {"INFO step: Executing command: git status", "git status"},
        {"Executing now", "Executing now"},
        {"INFO Running:", ""},
        {"  " + a150 + "  ", a150},
        {a150 + "a", a150 + "..."},
        {cut_inside, std::string(149, 'b') + "..."},
        {"   ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(service::work_process_line(c.line), c.mapped) << c.line;
}

TEST(ServiceOutput, WorkProcessCutIsValidText) {
    // Every cut position through a run of four-byte characters stays valid and at most 150 bytes.
    for (std::size_t pad = 0; pad < 4; ++pad) {
        // With 0 to 3 padding bytes before four-byte characters, the 150-byte mark falls at each
        // offset inside a character: with no padding, 37 characters make 148 bytes and a 38th
        // would reach 152, so the head is 148 bytes.
        const std::string line = std::string(pad, 'x') + [] {
            std::string s;
            for (int i = 0; i < 40; ++i) s += "\xF0\x9F\x98\x80";
            return s;
        }();
        const auto mapped = service::work_process_line(line);
        ASSERT_TRUE(mapped.ends_with("..."));
        const auto head = mapped.substr(0, mapped.size() - 3);
        EXPECT_LE(head.size(), 150u);
        EXPECT_GT(head.size(), 146u);
        // Text unchanged by the lossy conversion is valid UTF-8, so the cut never splits a
        // character.
        EXPECT_EQ(orvane_manager::utils::text::utf8_lossy(head), head);
        EXPECT_TRUE(line.starts_with(head));
    }
}

TEST(ServiceOutput, WorkProcessLinesSkipOnlyEmpty) {
    // Only a truly empty line is skipped; the whitespace-only line is kept and maps to an empty
    // entry.
    EXPECT_EQ(service::work_process_lines("INFO tool_call x\n\n   \nplain\n"), (Lines{"x", "", "plain"}));
}
