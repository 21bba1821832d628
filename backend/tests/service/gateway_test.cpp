// The gateway service commands against the installed stand-in agent and its real gateway
// on port 8642: control, state with the listener's pid, and the logs.
#include <gtest/gtest.h>

#include <filesystem>

#include "service/fixtures.hpp"
#include "support/testbed.hpp"
#include "utils/quote.hpp"
#include "utils/text.hpp"

using orvane_manager::Json;
using orvane_test::read_file;
using orvane_test::Testbed;
using orvane_test::write_file;
namespace fs = std::filesystem;
using service_test::distro_tool;
using service_test::fake_agent;
namespace text = orvane_manager::utils::text;

namespace {

// Matches the message only right after "INFO - " in the app log, so the same text logged at
// another level does not count.
bool logged(const Testbed& tb, const std::string& message) {
    return text::contains(read_file(tb.log_file()), "INFO - " + message);
}

// The file under the testbed state that get_logs reads back as the gateway's journal, as the log
// tests below show.
fs::path journal(const Testbed& tb) { return tb.state() / "distros/Ubuntu/journal/orvane-gateway.log"; }

// Builds count lines from prefix1 up to prefix<count>, each ending in a line feed; numbered("entry
// ", 3) gives "entry 1\nentry 2\nentry 3\n".
std::string numbered(const std::string& prefix, int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += prefix + std::to_string(i) + "\n";
    return out;
}

}  // namespace

// The steps run in order on one gateway: each one relies on the state the previous step left.
TEST(ServiceGateway, StartStatusLogsStop) {
    Testbed tb("installed");
    auto r = tb.invoke("start_service");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "服务已启动");
    EXPECT_TRUE(logged(tb, "[服务] 启动服务"));
    EXPECT_TRUE(logged(tb, "[服务] ✓ 启动成功"));

    // The pid file written by the start is the reference: the status pid must equal it.
    const auto pid = std::stoul(read_file(tb.distro_home() / ".orvane/gateway.pid"));
    r = tb.invoke("get_service_status");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["running"], true);
    EXPECT_EQ(r.value["pid"], pid);
    // The raw reply is compared as text because key order and the three null fields after the port
    // are part of its shape, which the parsed comparison above does not pin down.
    EXPECT_TRUE(text::contains(r.raw, "{\"ok\":{\"running\":true,\"pid\":" + std::to_string(pid) +
                                          ",\"port\":8642,\"uptime_seconds\":null,\"memory_mb\":null,"
                                          "\"cpu_percent\":null}}"))
        << r.raw;
    EXPECT_TRUE(logged(tb, "[服务] 获取服务状态"));

    // At least one of up to 50 lines must be the gateway's own listening message, so the read
    // reaches the running gateway's output.
    r = tb.invoke("get_logs", R"({"lines":50})");
    ASSERT_TRUE(answered(r));
    ASSERT_TRUE(r.value.is_array());
    EXPECT_TRUE(std::ranges::any_of(r.value, [](const Json& line) {
        return text::contains(line.get<std::string>(), "API server listening on http://127.0.0.1:8642");
    })) << r.value.dump();

    // Already running counts as started.
    r = tb.invoke("start_service");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "服务已启动");

    r = tb.invoke("stop_service");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "服务已停止");
    EXPECT_TRUE(logged(tb, "[服务] 停止服务"));

    // After a stop the pid is null, yet the port is still reported as 8642.
    r = tb.invoke("get_service_status");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["running"], false);
    EXPECT_TRUE(r.value["pid"].is_null());
    EXPECT_EQ(r.value["port"], 8642);

    // Stopping a stopped gateway is reported inactive, which is success as well.
    r = tb.invoke("stop_service");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "服务已停止");
}

TEST(ServiceGateway, RestartAndInstall) {
    Testbed tb("installed");
    // Restarting a gateway that was never started answers success and leaves it running with a
    // pid.
    auto r = tb.invoke("restart_service");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "服务已重启");
    EXPECT_TRUE(logged(tb, "[服务] 重启服务"));
    r = tb.invoke("get_service_status");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["running"], true);
    EXPECT_FALSE(r.value["pid"].is_null());

    r = tb.invoke("install_service");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "服务已安装并启用");
    EXPECT_TRUE(logged(tb, "[服务] 安装 systemd 服务"));
    // The install leaves the user unit file under the distro home's systemd user folder.
    EXPECT_TRUE(fs::exists(tb.distro_home() / ".config/systemd/user/orvane-gateway.service"));
}

// Each case swaps in an agent whose output lacks that action's success words; the error is the
// action's failure prefix followed by the output unchanged, trailing line feed included.
TEST(ServiceGateway, ControlOutputsWithoutTheWordsAreRejected) {
    Testbed tb("installed");
    struct Case {
        std::string command, agent, error;
    };
    const std::vector<Case> cases = {
        {"stop_service", "echo 'Gateway refused to go'", "停止失败: Gateway refused to go\n"},
        {"start_service", "echo 'Port 8642 is busy' >&2", "启动失败: Port 8642 is busy\n"},
        {"restart_service", "echo 'Stopped'", "重启失败: Stopped\n"},
        {"install_service", "echo 'systemd is missing'", "安装失败: systemd is missing\n"},
        // A failing agent: its words went to the output, so the shell's error output is empty.
        {"stop_service", "echo 'stopped, but badly'; exit 3", ""},
    };
    for (const auto& c : cases) {
        // Rewritten on each round, so no case sees the previous case's agent.
        fake_agent(tb, c.agent);
        const auto r = tb.invoke(c.command);
        // The start case prints only on the error stream and still appears in the error, because
        // the control line joins that stream into the output.
        ASSERT_FALSE(r.ok) << c.command << " " << c.agent;
        EXPECT_EQ(r.error, c.error) << c.command << " " << c.agent;
    }
    // None of the rejected outputs may have been logged as a successful start.
    EXPECT_FALSE(logged(tb, "[服务] ✓ 启动成功"));
}

TEST(ServiceGateway, StatusPidFromThePortProbe) {
    Testbed tb("installed");
    const std::string listen = "LISTEN 0      5          127.0.0.1:";
    const std::string peer = "      0.0.0.0:*    ";
    // Each case sets the status text the agent prints and the rows ss lists; the running flag
    // follows the status line, and the pid comes from the listener rows only when the status says
    // running, as the last case shows with pid 5 listed but null expected.
    struct Case {
        std::string status, ss;
        bool running;
        Json pid;
    };
    const std::vector<Case> cases = {
        {"     Active: active (running) since now", listen + "8642" + peer + "users:((\"python3\",pid=4321,fd=3))",
         true, 4321},
        // The same process on two sockets: no single pid.
        {"     Active: active (running) since now",
         listen + "8642" + peer + "users:((\"python3\",pid=4321,fd=3))\n" + "LISTEN 0 5 [::1]:8642" + peer +
             "users:((\"python3\",pid=4321,fd=4))",
         true, nullptr},
        // A longer port beginning with 8642 matches too.
        {"     Active: active (running) since now", listen + "86420" + peer + "users:((\"node\",pid=77,fd=9))", true,
         77},
        // A listener of another user shows no process column.
        {"     Active: active (running) since now", listen + "8642" + peer, true, nullptr},
        // Any "running" counts, so the probe runs.
        {"Gateway is not running", listen + "8642" + peer + "users:((\"python3\",pid=5,fd=3))", true, 5},
        {"     Active: inactive (dead)", listen + "8642" + peer + "users:((\"python3\",pid=5,fd=3))", false, nullptr},
    };
    for (const auto& c : cases) {
        // The script prints a header line first, so the status read has to pick the matching line
        // rather than the first; bash_word keeps the status text one argument for printf despite
        // its blanks and parentheses.
        fake_agent(tb, "[ \"$1 $2\" = 'gateway status' ] && printf '%s\\n' 'header' " +
                           orvane_manager::utils::quote::bash_word(c.status));
        // ss answers only for -tlnp; the quoted heredoc delimiter keeps the quotes and parentheses
        // in the rows literal.
        distro_tool(tb, "ss",
                    "[ \"$1\" = -tlnp ] && cat <<'LIST'\nState Recv-Q Send-Q Local Peer Process\n" + c.ss + "\nLIST");
        const auto r = tb.invoke("get_service_status");
        ASSERT_TRUE(answered(r));
        EXPECT_EQ(r.value["running"], c.running) << c.status;
        EXPECT_EQ(r.value["pid"], c.pid) << c.ss;
    }
}

TEST(ServiceGateway, LogsCountDefaultsToAHundred) {
    Testbed tb("installed");
    // 150 entries exceed every count asked for, so each count is met in full and the last element
    // shows the lines are taken from the end.
    write_file(journal(tb), numbered("entry ", 150));
    struct Case {
        std::string args;
        std::size_t count;
    };
    for (const auto& c :
         std::vector<Case>{{"{}", 100}, {R"({"lines":null})", 100}, {R"({"lines":7})", 7}, {R"({"lines":0})", 0}}) {
        const auto r = tb.invoke("get_logs", c.args);
        ASSERT_TRUE(answered(r));
        ASSERT_EQ(r.value.size(), c.count) << c.args;
        // With a count of 0 the array is empty and has no last element to check.
        if (c.count) {
            EXPECT_EQ(r.value.back(), "entry 150");
        }
    }
    // The gateway's lines may hold tokens: the read is a secret run, logged as a placeholder.
    const auto app_log = read_file(tb.log_file());
    EXPECT_TRUE(text::contains(app_log, "<已隐藏: 含密钥>"));
    EXPECT_FALSE(text::contains(app_log, "entry 150"));

    // A negative count fails while the arguments are decoded, and the error names the key, the
    // command and the expected unsigned 32-bit type.
    const auto bad = tb.invoke("get_logs", R"({"lines":-1})");
    ASSERT_FALSE(bad.ok);
    EXPECT_EQ(bad.error, "invalid args `lines` for command `get_logs`: invalid value: integer `-1`, expected u32");
}

TEST(ServiceGateway, LogsFallBackToTheFileWithoutAJournal) {
    Testbed tb("installed");
    write_file(journal(tb), "journal entry\n");
    write_file(tb.distro_home() / ".orvane/logs/gateway.log", "first\n  indented\n   \n\nlast\n");
    auto r = tb.invoke("get_logs");
    ASSERT_TRUE(answered(r));
    // While the journal file exists only its line comes back, and gateway.log is not read.
    EXPECT_EQ(r.value, Json({"journal entry"}));

    // This marker makes the journal read fail, so the tail fallback reads gateway.log; the blank
    // and whitespace-only lines are dropped while the leading blanks of "  indented" stay.
    write_file(tb.state() / "distros/Ubuntu/no-user-journal", "");
    r = tb.invoke("get_logs");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, Json({"first", "  indented", "last"}));
    r = tb.invoke("get_logs", R"({"lines":2})");
    ASSERT_TRUE(answered(r));
    // tail -n 2 takes the last two raw lines, the empty one and "last"; dropping the empty one
    // leaves only "last", so the count limits the lines read, not the lines returned.
    EXPECT_EQ(r.value, Json({"last"}));
}

TEST(ServiceGateway, CleanLogsLeavesTheJournal) {
    Testbed tb("installed");
    write_file(journal(tb), "journal entry\n");
    write_file(tb.distro_home() / ".orvane/logs/gateway.log", "file line\n");
    // Cleaning removes the gateway log file but leaves the journal, which get_logs still answers
    // from afterwards.
    auto r = tb.invoke("clean_logs");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "日志已清理");
    EXPECT_FALSE(fs::exists(tb.distro_home() / ".orvane/logs/gateway.log"));
    r = tb.invoke("get_logs");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, Json({"journal entry"}));
}
