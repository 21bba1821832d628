// The sync's pure parts: provider kinds, the fixed sections and how they replace the old ones.
#include <gtest/gtest.h>

#include "config/initial_template.hpp"
#include "commands/config/agent_sync.hpp"
#include "commands/config/config_json.hpp"
#include "commands/config/config_yaml.hpp"
#include "platform/platform.hpp"

using namespace orvane_manager;
using namespace orvane_manager::commands::config;

namespace {

// These are placeholder model, kind and URL values. The merge tests use this text both as the
// replacement and as the start of the expected file.
const std::string kSections = synced_sections("m", "custom", "u");

}  // namespace

TEST(AgentSync, ProviderKindsAndKeyVariables) {
    // Each row is a name, a kind and a key variable. Names are matched exactly: "Anthropic" and
    // "anthropic-custom" fall to the custom kind like any unlisted name, "openai" shares the
    // openrouter kind, and glm and qwen share zai with GLM_API_KEY.
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"anthropic", "anthropic", "ANTHROPIC_API_KEY"},
        {"openai", "openrouter", "OPENROUTER_API_KEY"},
        {"openrouter", "openrouter", "OPENROUTER_API_KEY"},
        {"moonshot", "kimi-coding", "KIMI_API_KEY"},
        {"glm", "zai", "GLM_API_KEY"},
        {"qwen", "zai", "GLM_API_KEY"},
        {"minimax", "minimax", "MINIMAX_API_KEY"},
        {"deepseek", "custom", "OPENAI_API_KEY"},
        {"ollama", "custom", "OPENAI_API_KEY"},
        {"coding-plan", "custom", "OPENAI_API_KEY"},
        {"Anthropic", "custom", "OPENAI_API_KEY"},
        {"anthropic-custom", "custom", "OPENAI_API_KEY"},
    };
    for (const auto& [name, kind, variable] : rows) {
        EXPECT_EQ(provider_kind(name).kind, kind) << name;
        EXPECT_EQ(provider_kind(name).key_variable, variable) << name;
    }
}

TEST(AgentSync, TheSectionsAreTheFixedTextAndAnyValueReadsBack) {
    // The three arguments fill only the model section, each as a double-quoted scalar; terminal,
    // memory and display are the same fixed text whatever is passed.
    EXPECT_EQ(synced_sections("anthropic/claude-opus-4-5", "openrouter", ""),
              "model:\n  default: \"anthropic/claude-opus-4-5\"\n  provider: \"openrouter\"\n  base_url: \"\"\n\n"
              "terminal:\n  backend: local\n  cwd: /mnt/c/Users/Administrator\n  timeout: 180\n\n"
              "memory:\n  memory_enabled: true\n  user_profile_enabled: true\n\n"
              "display:\n  tool_progress: all\n");
    // Quotes, a backslash, newlines, an EOF line, a tab, $HOME, a control byte and CJK text must
    // all come back unchanged. Both sides go through config_to_json and dump_json, so the
    // comparison sees values rather than text.
    const std::string awkward = "a\"b\\c\nEOF\n\tx' $HOME \x01 中";
    const auto text = synced_sections(awkward, "custom", awkward);
    auto back = parse_config_yaml(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(dump_json(config_to_json(*back)),
              dump_json(config_to_json(*decode_config(Json::parse(Json{
                  {"model", {{"default", awkward}, {"provider", "custom"}, {"base_url", awkward}}},
                  {"terminal", {{"backend", "local"}, {"cwd", "/mnt/c/Users/Administrator"}, {"timeout", 180}}},
                  {"memory", {{"memory_enabled", true}, {"user_profile_enabled", true}}},
                  {"display", {{"tool_progress", "all"}}}}.dump())))));
    // A second YAML reader, PyYAML's safe_load, must read the same string; the test needs python3
    // with the yaml module.
    auto py = platform::run_child(
        "python3", {"-c", "import sys, yaml; sys.stdout.write(yaml.safe_load(sys.argv[1])['model']['default'])", text});
    ASSERT_TRUE(py && py->exit_code == 0);
    EXPECT_EQ(py->out, awkward);
}

TEST(AgentSync, OtherEntriesOfTheFileAreKept) {
    // On the initial template the four synced sections come first and replace the template's own,
    // while browser, file and skills stay as they were.
    const auto merged = merge_synced_sections(kInitialTemplate, kSections).value();
    EXPECT_EQ(merged, kSections + R"(
browser:
  backend: playwright
  headless: false
  browser: chromium

file:
  base_dir: /mnt/c/Users/Administrator

skills:
  enabled:
    - web
    - terminal
    - file
    - browser
    - memory
)");
    EXPECT_EQ(merge_synced_sections(merged + "\n", kSections), merged) << "a second sync changes nothing";

    // Leading comments stay on top, and the other comments and entries follow the sections. Every
    // model entry is removed, duplicates included. A last line without a newline gets one, and {}
    // or a comment-only file yields the sections alone. In the CRLF case the kept tts: line keeps
    // its \r\n.
    const std::pair<std::string, std::string> cases[] = {
        {"", kSections},
        {"# my settings\nmodel: {a: 1}\n# tts below\ntts:\n  provider: edge\n",
         "# my settings\n" + kSections + "\n# tts below\ntts:\n  provider: edge\n"},
        {"skills:\n- web\nmodel:\n  default: x\nmodel:\n  default: y\nstt: {provider: local}",
         kSections + "\nskills:\n- web\nstt: {provider: local}\n"},
        {"{}\n", kSections},
        {"# only a comment\n\n", kSections},
        {"model:\r\n  default: x\r\ntts:\r\n  provider: edge\r\n", kSections + "\ntts:\r\n  provider: edge\n"},
    };
    for (const auto& [existing, expected] : cases)
        EXPECT_EQ(merge_synced_sections(existing, kSections), expected) << existing;

    // Files whose settings a replacement would drop are refused: mappings whose entries are not
    // lines of their own, and files that do not parse, hold several documents or are no mapping.
    for (const char* existing :
         {"{model: {}, tts: {}}\n", "  model: {}\n  tts: {}\n", "model: {}\rtts: {}\r", "model: [unclosed\n",
          "mcp_servers: {x: 1}\n---\nmodel: {}\n", "just text\n", "- web\n- terminal\n"}) {
        // Every refusal gives an error instead of a text, and its prefix names config.yaml.
        const auto refused = merge_synced_sections(existing, kSections);
        ASSERT_FALSE(refused) << existing;
        EXPECT_TRUE(refused.error().starts_with("同步配置失败: config.yaml ")) << refused.error();
    }
}

TEST(AgentSync, AMergedFileMustReadBackWithTheSyncedSections) {
    // An alias to an anchor defined in the kept part is accepted. An alias whose anchor is not in
    // the file is refused, as are a repeated key and a second model entry after the synced one.
    EXPECT_TRUE(check_synced_file(kSections + "\nbase: &b {provider: edge}\ntts: *b\n", kSections));
    const char* refused[] = {
        "\nother:\n  name: *m\n",  // the anchor was in a replaced section
        "\ntts:\n  provider: a\ntts:\n  provider: b\n",
        "\nmodel:\n  default: again\n",
    };
    for (const char* rest : refused) {
        const auto r = check_synced_file(kSections + rest, kSections);
        ASSERT_FALSE(r) << rest;
        EXPECT_TRUE(r.error().starts_with("同步配置失败: 合并后的 config.yaml ")) << r.error();
    }
}
