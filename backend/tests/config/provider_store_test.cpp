// The provider store's pure operations: layout, time stamps, key masking, the overview.
#include <gtest/gtest.h>

#include "commands/config/provider_input.hpp"
#include "commands/config/provider_store.hpp"

using namespace orvane_manager;
using namespace orvane_manager::commands::config;

namespace {

std::vector<ModelConfigInput> models_of(const char* json) { return *decode_models(Json::parse(json)); }

ProviderSave anthropic(std::optional<std::string> key,
                       const char* models = R"([{"id": "claude", "name": "Claude", "input": ["text", "image"]}])") {
    return {"anthropic", "https://api.anthropic.com", std::move(key), "anthropic-messages", models_of(models)};
}

}  // namespace

TEST(ProviderStore, TimeStampsAreRfc3339InUtcWithTheShortestWholeFraction) {
    using namespace std::chrono;
    const sys_days day = 2025y / March / 7;
    const auto base = day + 13h + 4min + 5s;
    const std::pair<nanoseconds, const char*> cases[] = {
        {0ns, "2025-03-07T13:04:05+00:00"},
        {120ms, "2025-03-07T13:04:05.120+00:00"},
        {123456us, "2025-03-07T13:04:05.123456+00:00"},
        {5ns, "2025-03-07T13:04:05.000000005+00:00"},
        {1000ns, "2025-03-07T13:04:05.000001+00:00"},
    };
    for (const auto& [fraction, text] : cases) EXPECT_EQ(rfc3339_utc(base + fraction), text);
}

TEST(ProviderStore, KeysAreMaskedByBytes) {
    const std::pair<Json, Json> cases[] = {
        {"sk-ant-0123456789xyz", "sk-a...9xyz"},
        {"12345678", "****"},
        {"", "****"},
        {"123456789", "1234...6789"},
        {5, nullptr},
    };
    for (const auto& [key, masked] : cases) {
        const auto m = mask_key(&key);
        EXPECT_EQ(Json(m), masked) << key;
    }
    EXPECT_EQ(mask_key(nullptr), std::nullopt);
    EXPECT_EQ(mask_key(&cases[0].first)->size(), 11u);
}

TEST(ProviderStore, AFirstSaveLaysTheStoreOut) {
    Json store = Json::object();
    ASSERT_TRUE(apply_save_provider(store, anthropic("sk-key"), "T"));
    ASSERT_TRUE(apply_set_primary(store, "anthropic/claude"));
    const auto text = *render_store(store);
    EXPECT_EQ(text, R"({
  "agents": {
    "defaults": {
      "model": {
        "primary": "anthropic/claude"
      },
      "models": {
        "anthropic/claude": {}
      }
    }
  },
  "meta": {
    "lastTouchedAt": "T"
  },
  "models": {
    "providers": {
      "anthropic": {
        "apiKey": "sk-key",
        "baseUrl": "https://api.anthropic.com",
        "models": [
          {
            "api": "anthropic-messages",
            "cost": {
              "cacheRead": 0,
              "cacheWrite": 0,
              "input": 0,
              "output": 0
            },
            "id": "claude",
            "input": [
              "text",
              "image"
            ],
            "name": "Claude"
          }
        ]
      }
    }
  }
})");
}

TEST(ProviderStore, SavingAgainKeepsTheKeyAndTheOldFullIds) {
    Json store =
        Json::parse(R"({"unknown": {"kept": [1]}, "models": {"providers": {"anthropic": {"apiKey": "old"}}}})");
    ASSERT_TRUE(apply_save_provider(
        store,
        anthropic(
            std::nullopt,
            R"([{"id": "a", "name": "A", "input": [], "api": "", "context_window": 5, "max_tokens": 6, "reasoning": false,
                       "cost": {"input": 3, "output": 1.5, "cache_read": 0.1, "cache_write": 1e20}},
                      {"id": "b", "name": "B", "input": []}])"),
        "T1"));
    ASSERT_TRUE(apply_save_provider(store, anthropic(""), "T2"));
    EXPECT_EQ(store["unknown"], Json::parse(R"({"kept": [1]})"));
    EXPECT_EQ(store["models"]["providers"]["anthropic"]["apiKey"], "old");
    EXPECT_EQ(store["agents"]["defaults"]["models"],
              Json::parse(R"({"anthropic/a": {}, "anthropic/b": {}, "anthropic/claude": {}})"));
    EXPECT_EQ(store["meta"]["lastTouchedAt"], "T2");

    Json first = Json::object();
    ASSERT_TRUE(apply_save_provider(
        first,
        anthropic(
            std::nullopt,
            R"([{"id": "a", "name": "A", "input": [], "api": "", "context_window": 5, "max_tokens": 6, "reasoning": false,
                       "cost": {"input": 3, "output": 1.5, "cache_read": 0.1, "cache_write": 1e20}}])"),
        "T"));
    const auto model = first["models"]["providers"]["anthropic"]["models"][0];
    EXPECT_EQ(
        model.dump(),
        R"({"api":"","contextWindow":5,"cost":{"cacheRead":0.1,"cacheWrite":1e+20,"input":3.0,"output":1.5},"id":"a","input":["text"],"maxTokens":6,"name":"A","reasoning":false})");
    EXPECT_FALSE(first["models"]["providers"]["anthropic"].contains("apiKey"));
}

TEST(ProviderStore, ContainersThatAreNotObjectsAreRefused) {
    for (const char* text : {R"([])", R"({"models": []})", R"({"models": {"providers": 5}})", R"({"meta": "x"})"}) {
        Json store = Json::parse(text);
        const auto r = apply_save_provider(store, anthropic("k"), "T");
        EXPECT_FALSE(r) << text;
    }
    Json null_containers = Json::parse(R"({"models": null, "agents": {"defaults": null}})");
    EXPECT_TRUE(apply_save_provider(null_containers, anthropic("k"), "T"));
    Json bad_model = Json::parse(R"({"agents": {"defaults": {"model": "x"}}})");
    EXPECT_FALSE(apply_set_primary(bad_model, "a/b"));
}

TEST(ProviderStore, DeletingTakesOnlyThatProvidersIds) {
    Json store = Json::parse(R"({
        "agents": {"defaults": {"model": {"primary": "open/x"}, "models": {"open/x": {}, "openai/gpt": {}, "open": {}}}},
        "models": {"providers": {"open": {}, "openai": {}}}})");
    apply_delete_provider(store, "open");
    EXPECT_EQ(store["models"]["providers"], Json::parse(R"({"openai": {}})"));
    EXPECT_EQ(store["agents"]["defaults"]["models"], Json::parse(R"({"openai/gpt": {}, "open": {}})"));
    EXPECT_EQ(store["agents"]["defaults"]["model"]["primary"], nullptr);
    EXPECT_EQ(primary_model(store), std::nullopt);

    Json odd = Json::parse(R"([1])");
    apply_delete_provider(odd, "open");  // nothing to remove from a store of another shape
    EXPECT_EQ(odd, Json::parse("[1]"));
}

TEST(ProviderStore, OverviewReadsWhatIsThereAndSkipsWhatIsNot) {
    EXPECT_EQ(dump_json(ai_config_overview(Json::object())),
              R"({"primary_model":null,"configured_providers":[],"available_models":[]})");
    const Json store = Json::parse(R"({
        "agents": {"defaults": {"model": {"primary": "p/m1"}, "models": {"p/m1": {}, "p/gone": {}}}},
        "models": {"providers": {
            "p": {"apiKey": "0123456789", "baseUrl": "u", "models": [
                {"id": "m1", "name": "M1", "api": "x", "contextWindow": 1.5, "maxTokens": 4294967297},
                {"id": "m2", "contextWindow": -1},
                {"name": "no id"}, 5]},
            "q": {"baseUrl": 7, "apiKey": ""}}}})");
    EXPECT_EQ(
        dump_json(ai_config_overview(store)),
        R"({"primary_model":"p/m1","configured_providers":[{"name":"p","base_url":"u","api_key_masked":"0123...6789","has_api_key":true,"models":[{"full_id":"p/m1","id":"m1","name":"M1","api_type":"x","context_window":null,"max_tokens":1,"is_primary":true},{"full_id":"p/m2","id":"m2","name":"m2","api_type":null,"context_window":null,"max_tokens":null,"is_primary":false}]},{"name":"q","base_url":"","api_key_masked":"****","has_api_key":true,"models":[]}],"available_models":["p/gone","p/m1"]})");
    EXPECT_EQ(masked_store(store)["models"]["providers"]["p"]["apiKey"], "0123...6789");
}

TEST(ProviderStore, StoreTextsParseOrAreRefused) {
    for (const char* empty : {"", "  \n", "{}\n", " {} "}) EXPECT_EQ(*parse_store(empty), Json::object());
    EXPECT_EQ(*parse_store("[1]\n"), Json::parse("[1]"));
    const auto bad = parse_store("{\"a\": ");
    ASSERT_FALSE(bad);
    EXPECT_TRUE(bad.error().starts_with("解析配置失败: ")) << bad.error();
    EXPECT_EQ(*render_store(Json{{"名", Json::array()}, {"e", Json::object()}}), "{\n  \"e\": {},\n  \"名\": []\n}");
}

TEST(ModelInput, FormsAndMessages) {
    const std::pair<const char*, const char*> refused[] = {
        {R"([{"id": "a"}])", "missing field `name`"},
        {R"({"id": "a"})", "invalid type: map, expected a sequence"},
        {R"([{"name": "a", "input": []}])", "missing field `id`"},
        {R"([{"id": "a", "name": "a"}])", "missing field `input`"},
        {R"([{"id": "a", "name": "a", "input": [1]}])", "invalid type: integer `1`, expected a string"},
        {R"([{"id": "a", "name": "a", "input": [], "context_window": -1}])",
         "invalid value: integer `-1`, expected u32"},
        {R"([{"id": "a", "name": "a", "input": [], "cost": {"input": 1, "output": 1, "cache_read": 1}}])",
         "missing field `cache_write`"},
        {R"([{"id": "a", "name": "a", "input": [], "cost": {"input": "1", "output": 1, "cache_read": 1, "cache_write": 1}}])",
         "invalid type: string \"1\", expected f64"},
        {R"([["a", "b", null, []]])", "invalid length 4, expected struct ModelConfigInput with 8 elements"},
        {R"([["a", "b", null, [], null, null, null, null, 9]])", "invalid length 9, expected fewer elements in array"},
        {R"([5])", "invalid type: integer `5`, expected struct ModelConfigInput"},
    };
    for (const auto& [json, error] : refused) {
        const auto r = decode_models(Json::parse(json));
        ASSERT_FALSE(r) << json;
        EXPECT_EQ(r.error(), error) << json;
    }
    const auto as_array = decode_models(Json::parse(R"([["a", "b", null, ["text"], 1, null, true, [1, 2, 3, 4]]])"));
    ASSERT_TRUE(as_array) << as_array.error();
    EXPECT_EQ((*as_array)[0].context_window, 1u);
    EXPECT_EQ((*as_array)[0].reasoning, true);
    EXPECT_EQ((*as_array)[0].cost->cache_write, 4.0);
    const auto nulls =
        decode_models(Json::parse(R"([{"id": "a", "name": "b", "input": [], "api": null, "cost": null, "extra": 1}])"));
    ASSERT_TRUE(nulls);
    EXPECT_FALSE((*nulls)[0].api);
    EXPECT_FALSE((*nulls)[0].cost);
}
