// test_ai_connection against the installed stand-in agent and the stand-in model endpoint,
// and the whole road from an empty agent home: save a provider, choose its model, test it.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/testbed.hpp"
#include "utils/text.hpp"

using namespace orvane_test;
using orvane_manager::Json;

namespace {

struct Endpoint {
    Testbed tb{"installed"};
    std::string url;
    Endpoint() {
        url = std::string(
            orvane_manager::utils::text::trim(tb.bash("\"$ORVANE_TESTBED_ROOT/agent/model-endpoint\" start")));
    }
    std::filesystem::path home() const { return tb.distro_home() / ".orvane"; }
    // The mode written here chooses how the endpoint answers; the tests use "ok", "invalid_key"
    // and "unsupported_model".
    void mode(const std::string& m) const { write_file(tb.state() / "model-switches.json", Json{{"mode", m}}.dump()); }
    Invocation call(const std::string& command, const Json& args = Json::object()) const {
        return tb.invoke(command, args.dump());
    }
    // Saves one provider pointed at the endpoint, then makes provider/model the primary model. A
    // failed ASSERT here returns from this helper only, and the calling test goes on.
    void choose(const std::string& provider, const Json& key, const std::string& model) const {
        Json args = {{"providerName", provider},
                     {"baseUrl", url},
                     {"apiKey", key},
                     {"apiType", "openai-completions"},
                     {"models", {{{"id", model}, {"name", model}, {"input", Json::array()}}}}};
        const auto saved = call("save_provider", args);
        ASSERT_TRUE(answered(saved));
        const auto chosen = call("set_primary_model", {{"modelId", provider + "/" + model}});
        ASSERT_TRUE(answered(chosen));
    }
};

}  // namespace

TEST(AiConnection, FromAnEmptyAgentHomeToASuccessfulTest) {
    Endpoint e;
    // With the three files removed, save_provider and set_primary_model must create each of them.
    for (const char* name : {"config.yaml", ".env", "orvane.json"}) std::filesystem::remove(e.home() / name);
    e.choose("openai", "sk-openai-0123456789", "gpt-4o");

    // The "openai" provider is written with the openrouter kind, and the file ends in a blank line
    // after the synced sections.
    EXPECT_EQ(
        read_file(e.home() / "config.yaml"),
        "model:\n  default: \"gpt-4o\"\n  provider: \"openrouter\"\n  base_url: \"" + e.url +
            "\"\n\nterminal:\n  backend: local\n  cwd: /mnt/c/Users/Administrator\n  timeout: 180\n\n"
            "memory:\n  memory_enabled: true\n  user_profile_enabled: true\n\ndisplay:\n  tool_progress: all\n\n");
    EXPECT_EQ(read_file(e.home() / ".env"), "OPENROUTER_API_KEY=sk-openai-0123456789\n");
    const auto store = Json::parse(read_file(e.home() / "orvane.json"));
    EXPECT_EQ(store["agents"]["defaults"]["model"]["primary"], "openai/gpt-4o");
    EXPECT_EQ(store["models"]["providers"]["openai"]["apiKey"], "sk-openai-0123456789");

    const auto overview = e.call("get_ai_config");
    ASSERT_TRUE(answered(overview));
    // The mask keeps the first four and last four characters: sk-openai-0123456789 becomes
    // sk-o...6789.
    EXPECT_EQ(overview.value["configured_providers"][0]["api_key_masked"], "sk-o...6789");
    EXPECT_EQ(overview.value["configured_providers"][0]["models"][0]["is_primary"], true);

    // The key stands under the variable of the "openrouter" kind; the test finds it there.
    const auto tested = e.call("test_ai_connection");
    ASSERT_TRUE(answered(tested));
    EXPECT_EQ(tested.value["success"], true) << tested.raw;
    EXPECT_EQ(tested.value["provider"], "openrouter");
    EXPECT_EQ(tested.value["model"], "gpt-4o");
    EXPECT_EQ(tested.value["response"], "OK");
    EXPECT_EQ(tested.value["error"], nullptr);
    EXPECT_GE(tested.value["latency_ms"].get<std::int64_t>(), 0);
    // The raw reply is checked too, for the order in which the fields are sent.
    EXPECT_NE(
        tested.raw.find(
            R"({"ok":{"success":true,"provider":"openrouter","model":"gpt-4o","response":"OK","error":null,"latency_ms":)"),
        std::string::npos)
        << tested.raw;
}

TEST(AiConnection, RefusedKeyUnsupportedModelAndNoKey) {
    Endpoint e;
    e.choose("deepseek", "sk-deep", "deepseek-chat");  // custom: OPENAI_API_KEY

    // Each mode change takes effect on the next call without the provider being saved again.
    e.mode("invalid_key");
    auto r = e.call("test_ai_connection");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["success"], false);
    EXPECT_EQ(r.value["error"], "API Key invalid or expired");
    // The answer names the kind, custom, not the saved provider name deepseek.
    EXPECT_EQ(r.value["provider"], "custom");

    e.mode("unsupported_model");
    r = e.call("test_ai_connection");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["error"], "模型 \"deepseek-chat\" 不支持，请更换有效模型");
    EXPECT_EQ(r.value["success"], false);

    // A commented-out key is no key; a provider saved without one has none either.
    e.mode("ok");
    // With no usable key, the answer falls back to an unknown provider and model, with a null
    // response and latency.
    write_file(e.home() / ".env", "# OPENAI_API_KEY=sk-commented\nOTHER=1\n");
    r = e.call("test_ai_connection");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(
        r.value,
        Json::parse(
            R"({"success":false,"provider":"unknown","model":"unknown","response":null,"error":"API Key not configured","latency_ms":null})"));
    // The script stays at its fixed path and starts with an empty line, as ai_test_script makes
    // it.
    EXPECT_EQ(read_file("/tmp/orvane_test_ai.py").substr(0, 11), "\nimport os\n");
}

// The script's fixed path in /tmp is open to every process of the distribution: a link planted
// there is replaced, and the file it names is neither written nor made.
TEST(AiConnection, ALinkAtTheScriptPathIsReplacedNotWrittenThrough) {
    Endpoint e;
    e.choose("deepseek", "sk-deep", "deepseek-chat");
    const std::filesystem::path script = "/tmp/orvane_test_ai.py";
    const auto bashrc = e.tb.distro_home() / ".bashrc";
    const auto missing = e.tb.distro_home() / ".profile";
    write_file(bashrc, "# the user's own\n");
    // One target exists and must keep its text; the other does not exist and must not be created.
    // Each run starts with a fresh link.
    for (const auto& target : {bashrc, missing}) {
        SCOPED_TRACE(target.string());
        std::filesystem::remove(script);
        std::filesystem::create_symlink(target, script);
        const auto r = e.call("test_ai_connection");
        ASSERT_TRUE(answered(r));
        EXPECT_EQ(r.value["success"], true) << r.raw;
        EXPECT_FALSE(std::filesystem::is_symlink(script));
        EXPECT_TRUE(read_file(bashrc) == "# the user's own\n") << "the linked file was written";
        EXPECT_FALSE(std::filesystem::exists(missing)) << "the linked file was made";
    }
    // A link left behind by a failure here would point later tests into a folder that is gone.
    if (std::filesystem::is_symlink(script)) std::filesystem::remove(script);
}

// The fresh scenario has no agent virtual environment, and the error names the activate script.
TEST(AiConnection, WithoutTheAgentsEnvironmentTheCommandFails) {
    Testbed tb("fresh");
    const auto r = tb.invoke("test_ai_connection");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.error.find(".venv/bin/activate"), std::string::npos) << r.error;
}

TEST(AiConnection, TheTemplatesPlaceholderIsNoKey) {
    Endpoint e;
    e.choose("deepseek", "sk-deep", "deepseek-chat");
    e.mode("ok");
    // The template's placeholder value counts as no key, also when both OPENROUTER_API_KEY and
    // OPENAI_API_KEY hold it.
    for (const char* env :
         {"OPENAI_API_KEY=your_key_here\n", "OPENROUTER_API_KEY=your_key_here\nOPENAI_API_KEY=your_key_here\n"}) {
        write_file(e.home() / ".env", env);
        const auto r = e.call("test_ai_connection");
        ASSERT_TRUE(answered(r));
        EXPECT_EQ(r.value["success"], false) << env;
        EXPECT_EQ(r.value["error"], "API Key not configured") << env;
    }
}
