// The commands that read or remove plain files and process listings in the distribution,
// through the dispatcher against a distribution without the agent's gateway.
#include <gtest/gtest.h>

#include <filesystem>

#include "service/fixtures.hpp"
#include "support/testbed.hpp"

using orvane_manager::Json;
using orvane_test::Testbed;
using orvane_test::write_file;
namespace fs = std::filesystem;
using service_test::distro_tool;

// The answer is the agent's home folder inside the distribution, not its logs subfolder, and the
// expected path is built from the testbed's own distro home.
TEST(ServiceFiles, LogDirIsTheAgentHome) {
    Testbed tb("fresh");
    const auto r = tb.invoke("get_log_dir");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, (tb.distro_home() / ".orvane").string());
}

TEST(ServiceFiles, CleanLogsRemovesOnlyTheGatewayFiles) {
    Testbed tb("fresh");
    const auto logs = tb.distro_home() / ".orvane/logs";
    // Missing files are no failure.
    auto r = tb.invoke("clean_logs");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "日志已清理");

    // Only two of these three files carry the names the command removes; agent.log sits in the
    // same folder and must survive, so the command deletes named files rather than emptying the
    // folder.
    write_file(logs / "gateway.log", "a\n");
    write_file(logs / "gateway.err.log", "b\n");
    write_file(logs / "agent.log", "c\n");
    r = tb.invoke("clean_logs");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "日志已清理");
    EXPECT_FALSE(fs::exists(logs / "gateway.log"));
    EXPECT_FALSE(fs::exists(logs / "gateway.err.log"));
    EXPECT_TRUE(fs::exists(logs / "agent.log"));
}

TEST(ServiceFiles, WorkProcessFromTheAgentLog) {
    Testbed tb("fresh");
    // Absent log: the pipeline still succeeds and shows nothing.
    auto r = tb.invoke("get_orvane_work_process");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, Json::array());

    // Twelve DEBUG filler lines come before the five timed lines, and no DEBUG line appears in the
    // expected answer, neither the filler nor the one between the INFO lines.
    std::string log;
    for (int i = 0; i < 12; ++i) log += "DEBUG filler " + std::to_string(i) + "\n";
    log += "2024-01-01 10:00:00 INFO tool_call web_search\n";
    log += "2024-01-01 10:00:01 DEBUG ignored\n";
    log += "2024-01-01 10:00:02 INFO Executing: git status \n";
    log += "2024-01-01 10:00:03 INFO Running:\n";
    log += "2024-01-01 10:00:04 INFO model answered\n";
    write_file(tb.distro_home() / ".orvane/logs/agent.log", log);
    r = tb.invoke("get_orvane_work_process");
    ASSERT_TRUE(answered(r));
    // "Executing: git status " loses its marker and trailing blank, "Running:" with nothing after
    // it becomes an empty entry that is kept, and a line with no marker passes through whole,
    // timestamp included.
    EXPECT_EQ(r.value, Json({"web_search", "git status", "", "2024-01-01 10:00:04 INFO model answered"}));
    // The command also writes its progress line to the app log, found here by substring.
    EXPECT_NE(orvane_test::read_file(tb.log_file()).find("[工作过程] 获取 Orvane 工作过程..."), std::string::npos);
}

TEST(ServiceFiles, RunningTasksPicksToolsFromTheListing) {
    Testbed tb("fresh");
    const std::string header = "USER PID %CPU %MEM VSZ RSS TTY STAT START TIME COMMAND";
    const std::string row = "orvane 10 0.0 0.1 1 1 ? S 10:00 0:00 ";
    // The listing has a header and four rows; only the npm and curl rows are expected back, so the
    // login shell and the grep row are left out even though the grep row names npm, and the npm
    // command keeps only its first four words.
    distro_tool(tb, "ps",
                "cat <<'LIST'\n" + header + "\n" + row + "bash -l\n" + row +
                    "npm install --global some-package extra\n" + row + "/usr/bin/curl -s https://x\n" + row +
                    "grep -E npm\nLIST");
    auto r = tb.invoke("get_running_tasks");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, Json({"npm install --global some-package", "/usr/bin/curl -s https://x"}));
    EXPECT_NE(orvane_test::read_file(tb.log_file()).find("[任务] 获取正在执行的任务..."), std::string::npos);

    // A listing whose only row is the shell gives an empty array, still an answer and not an
    // error.
    distro_tool(tb, "ps", "echo '" + header + "'\necho '" + row + "bash -l'");
    r = tb.invoke("get_running_tasks");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, Json::array());
}

TEST(ServiceFiles, WslIpIsTheFirstAddress) {
    Testbed tb("fresh");
    // The script answers only for -I and prints three addresses with a trailing blank; the answer
    // is the first word alone.
    distro_tool(tb, "hostname", "[ \"$1\" = -I ] && echo '172.20.1.5 10.0.0.7 fe80::1 '");
    auto r = tb.invoke("get_wsl_ip");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "172.20.1.5");

    // An empty output from hostname gives an empty string, which is still a successful answer.
    distro_tool(tb, "hostname", "echo");
    r = tb.invoke("get_wsl_ip");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "");
}

// A "fresh" testbed has no agent virtual environment, so sourcing its activate script fails; each
// gateway command rejects with that shell message as it is, with none of the prefixed failure
// texts that the control verdict builds.
TEST(ServiceFiles, WithoutTheAgentTheShellErrorRejectsUnchanged) {
    Testbed tb("fresh");
    for (const auto* command : {"get_service_status", "start_service", "stop_service"}) {
        const auto r = tb.invoke(command);
        ASSERT_FALSE(r.ok) << command;
        EXPECT_NE(r.error.find(".venv/bin/activate: No such file or directory"), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find("失败"), std::string::npos) << r.error;
    }
}
