// Every hostile value through every command that carries a user value into the distribution,
// through the dispatcher against the testbed: the value arrives exactly, is read back exactly,
// and nothing in it runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "hostile/hostile_fixture.hpp"

using namespace hostile_test;

TEST(HostileValues, EnvironmentValuesAndKeys) {
    Distribution d;
    for (const auto& [label, text] : kHostileValues) {
        SCOPED_TRACE(label);
        const std::string value(text), key = "KEY_" + value;
        const auto saved = d.call("save_env_value", {{"key", key}, {"value", value}});
        ASSERT_TRUE(answered(saved));
        EXPECT_NE(d.env().find("\n" + key + "=" + value + "\n"), std::string::npos) << d.env();
        EXPECT_EQ(d.call("get_env_value", {{"key", key}}).value, value);
    }
    d.expect_nothing_ran();
}

TEST(HostileValues, ConfigurationValues) {
    Distribution d;
    for (const auto& [label, text] : kHostileValues) {
        SCOPED_TRACE(label);
        const std::string v(text);
        const Json config = {
            {"model", {{"default", v}, {"provider", v}, {"base_url", v}, {"context_length", nullptr}}},
            {"terminal", {{"backend", v}, {"cwd", v}, {"timeout", nullptr}, {"docker_image", v}}},
            {"memory", nullptr},
            {"display", {{"tool_progress", v}, {"streaming", nullptr}, {"compact", nullptr}}},
            {"tts", {{"provider", v}}},
            {"stt", {{"provider", v}}},
            {"mcp_servers", {{"server", {{"command", v}, {"args", {v}}}}}},
            {"skills", {v}},
        };
        const auto saved = d.call("save_config", {{"config", config}});
        ASSERT_TRUE(answered(saved));
        const auto got = d.call("get_config");
        ASSERT_TRUE(answered(got));
        EXPECT_EQ(got.value, config);
    }
    d.expect_nothing_ran();
}

TEST(HostileValues, ProviderStoreAndTheSyncIntoTheAgentsFiles) {
    Distribution d;
    for (const auto& [label, text] : kHostileValues) {
        SCOPED_TRACE(label);
        const std::string v(text);
        const Json models = {{{"id", v}, {"name", v}, {"input", Json::array()}}};
        const auto saved = d.call("save_provider", {{"providerName", v},
                                                    {"baseUrl", v},
                                                    {"apiKey", v},
                                                    {"apiType", "openai-completions"},
                                                    {"models", models}});
        ASSERT_TRUE(answered(saved));
        const auto store = Json::parse(d.file("orvane.json"));
        const auto& provider = store["models"]["providers"][v];
        EXPECT_EQ(provider["baseUrl"], v);
        EXPECT_EQ(provider["apiKey"], v);
        EXPECT_EQ(provider["models"][0]["id"], v);
        EXPECT_EQ(provider["models"][0]["name"], v);

        // The sync writes the model and address into config.yaml and the key into ".env".
        const auto primary = d.call("set_primary_model", {{"modelId", v + "/" + v}});
        ASSERT_TRUE(answered(primary));
        const auto config = d.call("get_config").value;
        EXPECT_EQ(config["model"]["default"], v);
        EXPECT_EQ(config["model"]["base_url"], v);
        EXPECT_NE(d.env().find("\nOPENAI_API_KEY=" + v + "\n"), std::string::npos) << d.env();
    }
    d.expect_nothing_ran();
}

class HostileChannel : public ::testing::TestWithParam<const char*> {};

TEST_P(HostileChannel, EveryFieldOfThePlatform) {
    Distribution d;
    const std::string platform = GetParam();
    for (const auto& [label, text] : kHostileValues) {
        SCOPED_TRACE(label);
        const std::string v(text);
        const auto c = channel_case(platform, v);
        const auto saved = d.call("save_channel_config", {{"config", c.sent}});
        ASSERT_TRUE(answered(saved));
        for (const auto& line : c.lines) EXPECT_NE(d.env().find("\n" + line + "\n"), std::string::npos) << line;
        EXPECT_EQ(d.call("get_channel_config", {{"platform", platform}}).value, c.read);
    }
    if (platform == "whatsapp") {
        EXPECT_EQ(d.env(), d.initial_env + "WHATSAPP_ENABLED=true\n");
    }
    d.expect_nothing_ran();
}

INSTANTIATE_TEST_SUITE_P(HostileValues, HostileChannel,
                         ::testing::Values("telegram", "discord", "slack", "whatsapp", "signal", "email", "weixin",
                                           "feishu", "dingtalk", "wecom"));

TEST(HostileValues, ALineBreakIsRefusedAndNothingIsWritten) {
    Distribution d;
    for (const std::string v : {"one\ntwo", "one\rtwo"}) {
        const auto env = d.call("save_env_value", {{"key", "KEY"}, {"value", v}});
        EXPECT_FALSE(env.ok);
        const auto channel = d.call("save_channel_config", {{"config", {{"platform", "discord"}, {"bot_token", v}}}});
        EXPECT_FALSE(channel.ok);
        EXPECT_EQ(d.env(), d.initial_env);
    }
}

// The agent home itself holding the value: the distribution's user has a home folder named by
// it, which the back end learns from the distribution and puts into every path it builds.
TEST(HostileValues, AgentHomeFolder) {
    Distribution d;
    for (const auto& [label, text] : kHostileValues) {
        SCOPED_TRACE(label);
        d.use_home_folder(std::string(text));
        const auto init = d.call("init_orvane_config");
        ASSERT_TRUE(init.ok) << init.raw;
        EXPECT_EQ(init.value["success"], true) << init.value;
        EXPECT_TRUE(std::filesystem::is_regular_file(d.agent_home() / "config.yaml")) << d.agent_home();
        EXPECT_TRUE(std::filesystem::is_directory(d.agent_home() / "logs"));

        ASSERT_TRUE(d.call("save_env_value", {{"key", "K"}, {"value", "v"}}).ok);
        EXPECT_EQ(d.call("get_env_value", {{"key", "K"}}).value, "v");
        ASSERT_TRUE(d.call("save_channel_config", {{"config", {{"platform", "discord"}, {"bot_token", "t"}}}}).ok);
        EXPECT_EQ(d.call("get_channel_config", {{"platform", "discord"}}).value["bot_token"], "t");
        EXPECT_NE(d.env().find("\nDISCORD_BOT_TOKEN=t\n"), std::string::npos) << d.env();
        ASSERT_TRUE(d.call("save_config", {{"config", {{"skills", {"web"}}}}}).ok);
        EXPECT_EQ(d.call("get_config").value["skills"], Json({"web"}));
        const auto status = d.call("check_environment").value;
        EXPECT_EQ(status["config_dir_exists"], true) << status;
        EXPECT_EQ(status["model_configured"], false) << "the saved record has no model: " << status;
    }
    d.expect_nothing_ran();
}
