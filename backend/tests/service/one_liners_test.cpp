// The service one-liners, and the verdict on the gateway sub-commands' output.
#include <gtest/gtest.h>

#include "commands/service/control.hpp"
#include "commands/service/one_liners.hpp"

namespace service = orvane_manager::commands::service;

// The count goes into both journalctl -n and the tail -n fallback, and 0 is passed through as it
// is; both send their errors to /dev/null, so a failing journalctl leaves no text before the tail
// output.
TEST(ServiceOneLiners, LogsPutTheCountInBothPlaces) {
    EXPECT_EQ(service::logs_line(100),
              "journalctl --user -u orvane-gateway -n 100 --no-pager 2>/dev/null || "
              "tail -n 100 ~/.orvane/logs/gateway.log 2>/dev/null");
    EXPECT_EQ(service::logs_line(0),
              "journalctl --user -u orvane-gateway -n 0 --no-pager 2>/dev/null || "
              "tail -n 0 ~/.orvane/logs/gateway.log 2>/dev/null");
}

TEST(ServiceOneLiners, CleanLogsQuotesTheHome) {
    // Each path is one single-quoted word; in the second case the quote inside the home is written
    // as '\'' (close, escaped quote, reopen), so "/home/o'b" stays a single argument to rm.
    EXPECT_EQ(service::clean_logs_line("/home/u/.orvane"),
              "rm -f '/home/u/.orvane/logs/gateway.log' '/home/u/.orvane/logs/gateway.err.log' 2>/dev/null");
    // A quote in the home stays inside its word.
    EXPECT_EQ(
        service::clean_logs_line("/home/o'b/.orvane"),
        "rm -f '/home/o'\\''b/.orvane/logs/gateway.log' '/home/o'\\''b/.orvane/logs/gateway.err.log' 2>/dev/null");
}

// The control line joins the error stream into the output so the verdict sees error text; the
// status line drops the error stream and keeps only the first line holding "Active:" or "running".
TEST(ServiceOneLiners, GatewaySubCommands) {
    EXPECT_EQ(service::gateway_control_line("start"),
              "source ~/.orvane/orvane-agent/.venv/bin/activate && orvane gateway start 2>&1");
    EXPECT_EQ(service::gateway_status_line(),
              "source ~/.orvane/orvane-agent/.venv/bin/activate && orvane gateway status 2>/dev/null | "
              "grep -E 'Active:|running' | head -1");
}

// An action succeeds when its output holds one of its words and then answers its fixed text;
// otherwise the error is its failure prefix plus the whole output unchanged, so "unit is inactive"
// counts as stopped, an empty stop output fails with the bare prefix, and "Stopped" fails a
// restart.
TEST(ServiceControl, Verdict) {
    struct Case {
        const service::ControlAction* action;
        std::string output;
        bool ok;
        std::string text;
    };
    const std::vector<Case> cases = {
        {&service::kStart, "Gateway started (pid 12)\n", true, "服务已启动"},
        {&service::kStart, "Gateway is already running\n", true, "服务已启动"},
        {&service::kStart, "Failed: port busy\n", false, "启动失败: Failed: port busy\n"},
        {&service::kStop, "Gateway stopped\n", true, "服务已停止"},
        {&service::kStop, "unit is inactive", true, "服务已停止"},
        {&service::kStop, "Gateway refused to go\n", false, "停止失败: Gateway refused to go\n"},
        {&service::kStop, "", false, "停止失败: "},
        {&service::kRestart, "Gateway started", true, "服务已重启"},
        {&service::kRestart, "Stopped", false, "重启失败: Stopped"},
        {&service::kInstall, "Service enabled", true, "服务已安装并启用"},
        {&service::kInstall, "unit installed", true, "服务已安装并启用"},
        {&service::kInstall, "Installed", false, "安装失败: Installed"},  // case-sensitive
    };
    for (const auto& c : cases) {
        const auto r = service::judge_control_output(*c.action, c.output);
        ASSERT_EQ(r.has_value(), c.ok) << c.output;
        EXPECT_EQ(c.ok ? *r : r.error(), c.text) << c.output;
    }
}
