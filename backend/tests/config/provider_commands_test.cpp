// The provider commands through the dispatcher against the testbed: the store file, the sync
// into the agent's files, the catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/testbed.hpp"

using namespace orvane_test;
using orvane_manager::Json;

namespace {

struct Agent {
    Testbed tb;
    explicit Agent(const std::string& scenario = "fresh") : tb(scenario) {
        std::filesystem::create_directories(home());
    }
    std::filesystem::path home() const { return tb.distro_home() / ".orvane"; }
    std::string file(const char* name) const { return read_file(home() / name); }
    Json store() const { return Json::parse(file("orvane.json")); }
    Invocation call(const std::string& command, const Json& args = Json::object()) const {
        return tb.invoke(command, args.dump());
    }
    Invocation save(const std::string& name, const Json& key, const std::string& base_url = "https://example.test/v1",
                    const Json& models = Json::parse(R"([{"id": "m1", "name": "M1", "input": []}])")) const {
        Json args = {
            {"providerName", name}, {"baseUrl", base_url}, {"apiType", "openai-completions"}, {"models", models}};
        if (!key.is_discarded()) args["apiKey"] = key;
        return call("save_provider", args);
    }
    Invocation primary(const std::string& id) const { return call("set_primary_model", {{"modelId", id}}); }
};

const Json kAbsent = Json(Json::value_t::discarded);

}  // namespace

TEST(ProviderCommands, AFirstSaveCreatesTheStore) {
    Agent a;
    const auto r = a.save("anthropic", "sk-ant-0123456789abcd");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "Provider anthropic 已保存");
    const auto text = a.file("orvane.json");
    EXPECT_LT(text.find("\n  \"agents\""), text.find("\n  \"meta\""));
    EXPECT_LT(text.find("\n  \"meta\""), text.find("\n  \"models\""));
    EXPECT_TRUE(text.starts_with("{\n  \"agents\": {\n")) << text;
    EXPECT_TRUE(text.ends_with("}\n")) << "the JSON text and one line break";
    const auto stamp = a.store()["meta"]["lastTouchedAt"].get<std::string>();
    EXPECT_TRUE(
        std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00)")))
        << stamp;
    EXPECT_EQ(std::filesystem::status(a.home() / "orvane.json").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(std::filesystem::exists(a.home() / "config.yaml")) << "no primary model: no sync";
}

TEST(ProviderCommands, AnEmptyKeyFieldKeepsTheStoredKey) {
    Agent a;
    ASSERT_TRUE(a.save("p", "sk-0123456789abcdefg").ok);  // 19 bytes
    for (const Json& key : {Json(nullptr), kAbsent, Json("")}) {
        ASSERT_TRUE(a.save("p", key).ok);
        EXPECT_EQ(a.store()["models"]["providers"]["p"]["apiKey"], "sk-0123456789abcdefg") << key.dump();
    }
    ASSERT_TRUE(a.save("short", "12345678").ok);
    ASSERT_TRUE(a.save("none", nullptr).ok);
    const auto overview = a.call("get_ai_config");
    ASSERT_TRUE(answered(overview));
    const auto& providers = overview.value["configured_providers"];
    ASSERT_EQ(providers.size(), 3u);
    EXPECT_EQ(providers[0]["name"], "none");
    EXPECT_EQ(providers[0]["api_key_masked"], nullptr);
    EXPECT_EQ(providers[0]["has_api_key"], false);
    EXPECT_EQ(providers[1]["api_key_masked"], "sk-0...defg");
    EXPECT_EQ(providers[2]["api_key_masked"], "****");
    EXPECT_EQ(overview.value["available_models"], Json::parse(R"(["none/m1", "p/m1", "short/m1"])"));
}

TEST(ProviderCommands, ModelsAreStoredWithTheirDefaults) {
    Agent a;
    ASSERT_TRUE(a.save("p", "k", "u", Json::parse(R"([{"id": "a", "name": "A", "input": [], "cost": null},
                                      {"id": "b", "name": "B", "input": ["image"], "api": "anthropic-messages",
                                       "cost": {"input": 3, "output": 15.5, "cache_read": 0.3, "cache_write": 3.75}}])"))
                    .ok);
    ASSERT_TRUE(a.save("p", "k", "u", Json::parse(R"([{"id": "b", "name": "B", "input": []}])")).ok);
    const auto store = a.store();
    EXPECT_EQ(store["agents"]["defaults"]["models"], Json::parse(R"({"p/a": {}, "p/b": {}})"))
        << "a dropped model's id stays";
    ASSERT_TRUE(a.save("p", "k", "u", Json::parse(R"([{"id": "a", "name": "A", "input": [], "cost": null},
                                      {"id": "b", "name": "B", "input": ["image"], "api": "anthropic-messages",
                                       "cost": {"input": 3, "output": 15.5, "cache_read": 0.3, "cache_write": 3.75}}])"))
                    .ok);
    const auto text = a.file("orvane.json");
    EXPECT_NE(text.find(R"("cost": {
              "cacheRead": 0,
              "cacheWrite": 0,
              "input": 0,
              "output": 0
            },)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("cacheRead": 0.3,
              "cacheWrite": 3.75,
              "input": 3.0,
              "output": 15.5)"),
              std::string::npos)
        << text;
    const auto models = a.store()["models"]["providers"]["p"]["models"];
    EXPECT_EQ(models[0]["input"], Json::parse(R"(["text"])"));
    EXPECT_EQ(models[0]["api"], "openai-completions");
    EXPECT_EQ(models[1]["api"], "anthropic-messages");
}

TEST(ProviderCommands, DeletingAProvider) {
    Agent a;
    ASSERT_TRUE(a.save("open", "k1").ok);
    ASSERT_TRUE(a.save("openai", "k2").ok);
    ASSERT_TRUE(a.primary("open/m1").ok);
    const auto config_before = a.file("config.yaml");
    const auto r = a.call("delete_provider", {{"providerName", "open"}});
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "Provider open 已删除");
    const auto store = a.store();
    EXPECT_EQ(store["models"]["providers"].size(), 1u);
    EXPECT_TRUE(store["models"]["providers"].contains("openai"));
    EXPECT_EQ(store["agents"]["defaults"]["models"], Json::parse(R"({"openai/m1": {}})"));
    EXPECT_EQ(store["agents"]["defaults"]["model"]["primary"], nullptr);
    EXPECT_EQ(a.file("config.yaml"), config_before) << "no sync without a primary model";

    const auto missing = a.call("delete_provider", {{"providerName", "ghost"}});
    EXPECT_EQ(missing.value, "Provider ghost 已删除");
}

TEST(ProviderCommands, SetPrimaryModelStoresTheIdEvenWhenTheSyncFails) {
    Agent a;
    ASSERT_TRUE(a.save("p", "k").ok);
    const std::pair<const char*, const char*> cases[] = {
        {"noslash", "模型 ID 格式错误，应为 provider/model-id"},
        {"ghost/x", "Provider ghost 配置不存在"},
    };
    for (const auto& [id, error] : cases) {
        const auto r = a.primary(id);
        EXPECT_EQ(r.error, error);
        EXPECT_EQ(a.store()["agents"]["defaults"]["model"]["primary"], id);
    }
    EXPECT_FALSE(std::filesystem::exists(a.home() / "config.yaml"));
    const auto ok = a.primary("p/m1");
    EXPECT_EQ(ok.value, "主模型已设置为 p/m1");
}

TEST(ProviderCommands, TheSyncWritesTheKindAndTheKeyAndKeepsTheRest) {
    Agent a("installed");
    const auto env_before = a.file(".env");
    struct Row {
        const char* provider;
        const char* key;
        const char* kind;
        const char* line;
    };
    const Row rows[] = {
        {"openai", "sk-openai-1", "openrouter", "OPENROUTER_API_KEY=sk-openai-1\n"},
        {"qwen", "sk-qwen-2", "zai", "GLM_API_KEY=sk-qwen-2\n"},
        {"deepseek", "sk-deep-3", "custom", "OPENAI_API_KEY=sk-deep-3\n"},
        {"openrouter", "sk-or-4", "openrouter", "OPENROUTER_API_KEY=sk-or-4\n"},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(a.save(row.provider, row.key, "https://x.test/v1",
                           Json::parse(R"([{"id": "anthropic/claude-opus-4-5", "name": "C", "input": []}])"))
                        .ok);
        const auto r = a.primary(std::string(row.provider) + "/anthropic/claude-opus-4-5");
        ASSERT_TRUE(answered(r));
        const auto config = a.file("config.yaml");
        EXPECT_TRUE(config.starts_with(std::string("model:\n  default: \"anthropic/claude-opus-4-5\"\n  provider: \"") +
                                       row.kind +
                                       "\"\n  base_url: \"https://x.test/v1\"\n\nterminal:\n  backend: local\n"))
            << config;
        EXPECT_NE(config.find("\nbrowser:\n  backend: playwright\n"), std::string::npos) << config;
        EXPECT_NE(config.find("\nskills:\n  enabled:\n    - web\n"), std::string::npos) << config;
        EXPECT_EQ(config.find("shell_cmd"), std::string::npos) << "the terminal section is replaced whole";
        EXPECT_EQ(config.find("memory_char_limit"), std::string::npos);
        EXPECT_NE(a.file(".env").find(row.line), std::string::npos) << a.file(".env");
    }
    const auto env = a.file(".env");
    EXPECT_NE(env.find("API_SERVER_PORT=8642\n"), std::string::npos);
    EXPECT_NE(env.find("# OPENAI_API_KEY=your_key_here\n"), std::string::npos);
    EXPECT_EQ(env.find("OPENROUTER_API_KEY=sk-openai-1"), std::string::npos) << "one line per variable";
    EXPECT_EQ(env.find("your_key_here\nOPENROUTER"), std::string::npos);
    EXPECT_EQ(env.size(), env_before.size() - std::string("your_key_here").size() + std::string("sk-or-4").size() +
                              std::string("GLM_API_KEY=sk-qwen-2\nOPENAI_API_KEY=sk-deep-3\n").size());

    // No key, or the template's placeholder: the model changes, ".env" does not.
    for (const char* key : {"", "your_key_here"}) {
        ASSERT_TRUE(a.save(key[0] ? "placeholder" : "keyless", key[0] ? Json(key) : Json(nullptr), "").ok);
        ASSERT_TRUE(a.primary(std::string(key[0] ? "placeholder" : "keyless") + "/").ok);
        EXPECT_EQ(a.file(".env"), env);
        EXPECT_TRUE(
            a.file("config.yaml").starts_with("model:\n  default: \"\"\n  provider: \"custom\"\n  base_url: \"\"\n"));
    }
}

TEST(ProviderCommands, AnUnreadableStoreStopsEveryCommand) {
    Agent a;
    write_file(a.home() / "orvane.json", "{\"models\": ");
    for (const auto& [command, args] :
         std::vector<std::pair<std::string, Json>>{{"delete_provider", {{"providerName", "p"}}},
                                                   {"set_primary_model", {{"modelId", "p/m"}}},
                                                   {"get_ai_config", {}}}) {
        const auto r = a.call(command, args);
        EXPECT_TRUE(r.error.starts_with("解析配置失败: ")) << command << ": " << r.error;
    }
    EXPECT_TRUE(a.save("p", "k").error.starts_with("解析配置失败: "));
    EXPECT_EQ(a.file("orvane.json"), "{\"models\": ");

    write_file(a.home() / "orvane.json", "{\"models\": [1]}");
    EXPECT_FALSE(a.save("p", "k").ok) << "a store of another shape is reported, not overwritten";
    EXPECT_EQ(a.file("orvane.json"), "{\"models\": [1]}");

    // Writing the store back recursed once per level of a value kept in it: 100,000 levels
    // ended the process.
    const auto deep =
        R"({"models": {"providers": {}}, "kept": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    write_file(a.home() / "orvane.json", deep);
    const std::string refused = "解析配置失败: recursion limit exceeded: more than 128 nested arrays and objects";
    EXPECT_EQ(a.save("p", "k").error, refused);
    EXPECT_EQ(a.call("get_ai_config", {}).error, refused);
    EXPECT_EQ(a.file("orvane.json"), deep);
}

TEST(ProviderCommands, ArgumentErrorsTouchNothing) {
    Agent a;
    EXPECT_EQ(
        a.call("set_primary_model").error,
        "invalid args `modelId` for command `set_primary_model`: command set_primary_model missing required key modelId");
    EXPECT_EQ(a.call("save_provider", {{"providerName", "p"},
                                       {"baseUrl", "u"},
                                       {"apiType", "t"},
                                       {"models", Json::parse(R"([{"name": "n", "input": []}])")}})
                  .error,
              "invalid args `models` for command `save_provider`: missing field `id`");
    EXPECT_FALSE(std::filesystem::exists(a.home() / "orvane.json"));
}

TEST(ProviderCommands, NoKeyReachesTheLogAtTrace) {
    Agent a("installed");
    a.tb.env["ORVANE_LOG"] = "trace";
    ASSERT_TRUE(a.save("anthropic", "sk-ant-hidden-key-0042").ok);
    ASSERT_TRUE(a.primary("anthropic/m1").ok);
    ASSERT_TRUE(a.call("get_ai_config").ok);
    ASSERT_TRUE(a.call("delete_provider", {{"providerName", "other"}}).ok);
    const auto log = read_file(a.tb.log_file());
    EXPECT_NE(log.find("[AI 配置] 配置内容: "), std::string::npos);
    EXPECT_NE(log.find("sk-a...0042"), std::string::npos) << "the debug record shows the masked key";
    EXPECT_EQ(log.find("hidden-key"), std::string::npos);
}

TEST(ProviderCatalogue, NinePresetsInOrder) {
    Agent a;
    const auto presets = a.call("get_official_providers");
    ASSERT_TRUE(answered(presets));
    std::vector<std::string> ids;
    for (const auto& p : presets.value) {
        ids.push_back(p["id"]);
        ASSERT_FALSE(p["suggested_models"].empty());
        EXPECT_TRUE(p["suggested_models"][0]["recommended"].get<bool>()) << p["id"];
        int recommended = 0;
        for (const auto& m : p["suggested_models"]) recommended += m["recommended"].get<bool>();
        EXPECT_EQ(recommended, 1);
        EXPECT_EQ(p["api_type"] == "anthropic-messages", p["id"] == "anthropic");
        EXPECT_EQ(p["docs_url"].is_null(), p["id"] == "deepseek");
        EXPECT_TRUE(p["default_base_url"].is_string());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"anthropic", "openai", "moonshot", "qwen", "deepseek", "glm", "openrouter",
                                             "ollama", "coding-plan"}));
    EXPECT_EQ(presets.value[7]["default_base_url"], "http://127.0.0.1:11434");
    EXPECT_EQ(presets.value[7]["requires_api_key"], false);
    // Records in declaration order (the printed answer, not the parsed one).
    EXPECT_TRUE(presets.raw.starts_with(
        R"({"ok":[{"id":"anthropic","name":"Anthropic Claude","icon":"🟣","default_base_url":"https://api.anthropic.com","api_type":"anthropic-messages","suggested_models":[{"id":"claude-opus-4-5-20251101","name":"Claude Opus 4.5","description":"最强大版本，适合复杂任务","context_window":200000,"max_tokens":8192,"recommended":true},)"))
        << presets.raw;

    const auto summaries = a.call("get_ai_providers");
    ASSERT_TRUE(summaries.ok);
    EXPECT_NE(
        summaries.raw.find(
            R"({"name":"coding-plan","api_key":null,"base_url":"https://coding.dashscope.aliyuncs.com/v1","models":["qwen3.5-plus","qwen3-max-2026-01-23","glm-5","glm-4.7","kimi-k2.5","MiniMax-M2.5"]}]})"),
        std::string::npos)
        << summaries.raw;
    EXPECT_FALSE(std::filesystem::exists(a.home() / "orvane.json"));
}

namespace {

// Puts a wsl in front of the testbed's that fails every run whose command line starts with
// `prefix` and mentions `file`, as a busy WSL would; every other run goes through.
void fail_runs(const Testbed& tb, const std::string& prefix, const std::string& file) {
    const auto wsl = tb.state() / "bin" / "wsl";
    std::filesystem::remove(wsl);
    write_file(wsl,
               "#!/usr/bin/env bash\n"
               "line=\"${@: -1}\"\n"
               "case \"$line\" in '" +
                   prefix + "'*'" + file +
                   "'*) printf 'Wsl/Service/E_BUSY\\n' >&2; exit 1 ;; esac\n"
                   "exec \"$ORVANE_TESTBED_ROOT/bin/wsl\" \"$@\"\n");
    std::filesystem::permissions(wsl, std::filesystem::perms::owner_all);
}

}  // namespace

TEST(ProviderCommands, AStoreThatCannotBeReadIsNotOverwritten) {
    Agent a;
    ASSERT_TRUE(a.save("anthropic", "sk-ant-keep-me-0001").ok);
    ASSERT_TRUE(a.primary("anthropic/m1").ok);
    const auto before = a.file("orvane.json");
    fail_runs(a.tb, "f=", "orvane.json");
    const std::vector<std::pair<std::string, Json>> changes = {
        {"save_provider", {{"providerName", "p"}, {"baseUrl", "u"}, {"apiType", "t"}, {"models", Json::array()}}},
        {"delete_provider", {{"providerName", "other"}}},
        {"set_primary_model", {{"modelId", "anthropic/m1"}}},
    };
    for (const auto& [command, args] : changes) {
        const auto r = a.call(command, args);
        EXPECT_FALSE(r.ok) << command << " answered " << r.raw;
        EXPECT_NE(r.error.find("Wsl/Service/E_BUSY"), std::string::npos) << command << ": " << r.error;
        EXPECT_EQ(a.file("orvane.json"), before) << command;
    }
    // The reading command answers as for a missing store.
    const auto overview = a.call("get_ai_config");
    ASSERT_TRUE(answered(overview));
    EXPECT_EQ(overview.value["configured_providers"], Json::array());
}

TEST(ProviderCommands, TheSyncRefusesAFileItCannotMergeAndChangesNothing) {
    struct Case {
        const char* what;
        std::string file;
    };
    const Case refused[] = {
        {"an alias of an anchor in a replaced section", "model:\n  default: &m x\nother:\n  name: *m\n"},
        {"a flow mapping", "{model: {default: x}, tts: {provider: edge}}\n"},
        {"an indented top level", "  model:\n    default: x\n  tts:\n    provider: edge\n"},
        {"carriage returns only", "model:\r  default: x\rtts:\r  provider: edge\r"},
    };
    for (const auto& c : refused) {
        Agent a;
        ASSERT_TRUE(a.save("p", "sk-p-0001").ok);
        write_file(a.home() / "config.yaml", c.file);
        const auto r = a.primary("p/m1");
        EXPECT_FALSE(r.ok) << c.what << ": " << a.file("config.yaml");
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_EQ(a.file("config.yaml"), c.file) << c.what;
        EXPECT_EQ(a.store()["agents"]["defaults"]["model"]["primary"], "p/m1") << "the store keeps the choice";
    }
    // A file that reads back is merged; the kept entries keep their anchors and aliases.
    Agent a;
    ASSERT_TRUE(a.save("p", "sk-p-0001").ok);
    write_file(a.home() / "config.yaml", "base: &b {provider: edge}\ntts: *b\nmodel:\n  default: x\n");
    const auto r = a.primary("p/m1");
    ASSERT_TRUE(answered(r));
    const auto merged = a.file("config.yaml");
    EXPECT_NE(merged.find("base: &b {provider: edge}\ntts: *b\n"), std::string::npos) << merged;
    EXPECT_NE(merged.find("  default: \"m1\"\n"), std::string::npos) << merged;
}

TEST(ProviderCommands, ASyncThatCannotReadTheConfigFileLeavesIt) {
    Agent a("installed");
    ASSERT_TRUE(a.save("p", "sk-p-0001").ok);
    const auto before = a.file("config.yaml");
    fail_runs(a.tb, "f=", "config.yaml");
    const auto r = a.primary("p/m1");
    EXPECT_FALSE(r.ok) << r.raw;
    EXPECT_EQ(a.file("config.yaml"), before);
}
