// With every record enabled (trace), no command that carries a user's secret writes it to the
// log: not in its own records, not in the runner's command lines and outputs. Each secret
// below is still answered or written where the command puts it.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/testbed.hpp"

using namespace orvane_test;
using orvane_manager::Json;

namespace {

struct Agent {
    Testbed tb{"installed"};
    Agent() { tb.env["ORVANE_LOG"] = "trace"; }
    std::filesystem::path home() const { return tb.distro_home() / ".orvane"; }
    Invocation call(const std::string& command, const Json& args = Json::object()) const {
        const auto r = tb.invoke(command, args.dump());
        EXPECT_TRUE(r.ok) << command << ": " << r.error;
        return r;
    }
    std::string log() const { return read_file(tb.log_file()); }
};

}  // namespace

TEST(Secrets, NoUserSecretReachesTheLogAtTrace) {
    Agent a;
    // The agent's own files and logs, as the gateway and the agent leave them.
    write_file(a.tb.state() / "distros/Ubuntu/journal/orvane-gateway.log",
               "Dec 15 10:00:00 host orvane[42]: GET https://api.telegram.org/bot1234:JOURNAL-SECRET-01/getMe\n");
    write_file(a.home() / "logs/gateway.log",
               "INFO polling https://api.telegram.org/bot1234:GWLOG-SECRET-02/getUpdates\n");
    write_file(a.home() / "logs/agent.log", "2026-12-15 INFO fetch https://hooks.example/AGENTLOG-SECRET-03\n");

    const Json config = {{"mcp_servers", {{"github", {{"env", {{"GITHUB_TOKEN", "ghp_MCP-SECRET-04"}}}}}}}};
    a.call("save_config", {{"config", config}});
    EXPECT_EQ(a.call("get_config").value["mcp_servers"], config["mcp_servers"]);

    a.call("save_provider", {{"providerName", "anthropic"},
                             {"baseUrl", "https://x.test"},
                             {"apiKey", "sk-ant-KEY-SECRET-05"},
                             {"apiType", "anthropic-messages"},
                             {"models", Json::parse(R"([{"id":"m","name":"M","input":[]}])")}});
    a.call("set_primary_model", {{"modelId", "anthropic/m"}});  // the sync keeps mcp_servers in config.yaml
    EXPECT_NE(read_file(a.home() / "config.yaml").find("MCP-SECRET-04"), std::string::npos);
    a.call("get_ai_config");

    a.call("save_env_value", {{"key", "API_TOKEN"}, {"value", "ENV-SECRET-06"}});
    EXPECT_EQ(a.call("get_env_value", {{"key", "API_TOKEN"}}).value, "ENV-SECRET-06");

    a.call("save_channel_config", {{"config", {{"platform", "discord"}, {"bot_token", "DISCORD-SECRET-07"}}}});
    EXPECT_EQ(a.call("get_channel_config", {{"platform", "discord"}}).value["bot_token"], "DISCORD-SECRET-07");
    a.call("test_channel_connection", {{"platform", "discord"}});

    a.call("configure_skill", {{"name", "pdf"}, {"config", {{"api_key", "SKILL-SECRET-08"}, {"region", "eu"}}}});

    const auto logs = a.call("get_logs", {{"lines", 50}}).value;
    EXPECT_NE(logs.dump().find("JOURNAL-SECRET-01"), std::string::npos) << logs;
    a.tb.bash("touch \"$ORVANE_TESTBED/distros/Ubuntu/no-user-journal\"");
    EXPECT_NE(a.call("get_logs").value.dump().find("GWLOG-SECRET-02"), std::string::npos);
    EXPECT_NE(a.call("get_orvane_work_process").value.dump().find("AGENTLOG-SECRET-03"), std::string::npos);

    const auto log = a.log();
    for (const char* secret : {"JOURNAL-SECRET", "GWLOG-SECRET", "AGENTLOG-SECRET", "MCP-SECRET", "KEY-SECRET",
                               "ENV-SECRET", "DISCORD-SECRET", "SKILL-SECRET"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " is in the log:\n" << log;
    // What identifies each call is still there.
    EXPECT_NE(log.find("[技能] 配置技能: pdf (2 项设置)"), std::string::npos) << log;
    EXPECT_NE(log.find("[同步配置] ✓ Orvane 配置已同步"), std::string::npos);
    EXPECT_NE(log.find("[配置] 保存 Orvane 配置"), std::string::npos);
}
