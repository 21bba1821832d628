// Saves that cannot complete: a full file system, a directory or a named pipe where a file
// should be, files the distribution's user cannot read, a command line longer than Windows
// takes. Each must answer an error and leave every file as it was; reads must not hang.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/testbed.hpp"
#include "utils/quote.hpp"

using namespace orvane_test;
using orvane_manager::Json;
using orvane_manager::utils::quote::bash_word;

extern const char* orvane_test_invoke_tool;

// Outside an anonymous namespace: the tests derive from it.
class FailedSaves : public ::testing::Test {
protected:
    Testbed tb{"installed"};
    std::filesystem::path home() const { return tb.distro_home() / ".orvane"; }
    std::string file(const char* name) const { return read_file(home() / name); }

    void SetUp() override {
        ASSERT_TRUE(answered(tb.invoke("save_env_value", R"({"key":"TELEGRAM_BOT_TOKEN","value":"old-token"})")));
        ASSERT_TRUE(answered(tb.invoke("save_provider", provider_args("anthropic", "sk-ant-kept-0001").dump())));
        ASSERT_TRUE(answered(tb.invoke("set_primary_model", R"({"modelId":"anthropic/m"})")));
    }

    static Json provider_args(const std::string& name, const std::string& key) {
        return {{"providerName", name},
                {"baseUrl", "https://a.test"},
                {"apiKey", key},
                {"apiType", "anthropic-messages"},
                {"models", Json::parse(R"([{"id":"m","name":"M","input":[]}])")}};
    }

    // One line per call of `calls` (command, arguments), run by `script_before` and the
    // calls in one bash script; each answer is parsed from its printed line.
    std::vector<Invocation> answers(const std::string& output, std::size_t count) const {
        std::vector<Invocation> out;
        std::size_t at = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto start = output.find("\n@@answer ", at);
            EXPECT_NE(start, std::string::npos) << output;
            if (start == std::string::npos) break;
            const auto from = start + 10;
            const auto end = output.find('\n', from);
            const auto line = Json::parse(output.substr(from, end - from), nullptr, false);
            EXPECT_FALSE(line.is_discarded()) << output;
            Invocation r;
            r.raw = output.substr(from, end - from);
            r.ok = line.contains("ok");
            if (r.ok) r.value = line["ok"];
            else if (line.contains("err")) r.error = line["err"].get<std::string>();
            out.push_back(r);
            at = end;
        }
        return out;
    }

    // A call whose arguments may be larger than one process argument can be.
    Invocation invoke_large(const std::string& command, const Json& args) const {
        const auto file = tb.state() / "large-args.json";
        write_file(file, args.dump());
        const auto out = tb.bash(call_line(command, "@" + file.string()));
        auto got = answers(out, 1);
        return got.empty() ? Invocation{} : got.front();
    }

    static std::string call_line(const std::string& command, const std::string& args) {
        const auto tool = bash_word((bin_dir() / orvane_test_invoke_tool).string());
        return "printf '\\n@@answer '; " + tool + " " + bash_word(command) + " " + bash_word(args) +
               " 2>/dev/null | tail -n 1\n";
    }
};

// The agent home on a small tmpfs (in a mount namespace of its own) that a filler file has
// filled: an append still fits in a file's last block, a new file gets nothing.
TEST_F(FailedSaves, AFullFileSystemAnswersAnErrorAndChangesNothing) {
    struct Case {
        const char* command;
        Json args;
    };
    const Case cases[] = {
        {"save_env_value", {{"key", "TELEGRAM_BOT_TOKEN"}, {"value", "new-token"}}},
        {"save_channel_config", {{"config", {{"platform", "telegram"}, {"bot_token", "new-token"}}}}},
        {"save_config", {{"config", {{"model", {{"default", "m2"}}}}}}},
        {"save_provider", provider_args("anthropic", "sk-ant-new-0002")},
    };
    const auto a = bash_word(home().string());
    std::string script =
        "set -e; a=" + a +
        "; keep=$(mktemp -d); find \"$a\" -maxdepth 1 -type f -exec cp -a {} \"$keep\"/ \\;\n"
        "mount -t tmpfs -o size=256k tmpfs \"$a\"; cp -a \"$keep\"/. \"$a\"/; rm -rf \"$keep\"\n"
        "cat /dev/zero > \"$a/.filler\" 2>/dev/null || true; set +e\n"
        "snapshot() { for f in .env config.yaml orvane.json; do printf '%s:' \"$f\"; stat -c %a \"$a/$f\"; "
        "cat \"$a/$f\"; done; }\n"
        "before=$(snapshot)\n";
    for (const auto& c : cases) script += call_line(c.command, c.args.dump());
    script +=
        "if [ \"$(snapshot)\" = \"$before\" ]; then echo; echo unchanged; else echo; echo changed; "
        "snapshot; fi\n"
        "echo leftovers: $(ls -A \"$a\" | grep -v -x -e .env -e config.yaml -e orvane.json -e .filler -e logs)\n";
    int code = 0;
    const auto out = tb.bash("unshare -m bash -c " + bash_word(script), &code);
    const auto got = answers(out, std::size(cases));
    ASSERT_EQ(got.size(), std::size(cases)) << out;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_FALSE(got[i].ok) << cases[i].command << " answered " << got[i].raw;
        EXPECT_NE(got[i].error.find("No space left on device"), std::string::npos)
            << cases[i].command << ": " << got[i].error;
    }
    EXPECT_NE(out.find("\nunchanged\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nleftovers:\n"), std::string::npos) << out;
    // The real files, outside the namespace, were never touched.
    EXPECT_EQ(tb.invoke("get_env_value", R"({"key":"TELEGRAM_BOT_TOKEN"})").value, "old-token");
}

// Under a UTF-8 locale sed's ".*" stops at a byte that is not UTF-8; the value must still be
// replaced whole and every other line kept byte for byte.
TEST_F(FailedSaves, AValueWithAByteThatIsNotUtf8IsReplacedWhole) {
    tb.env["LC_ALL"] = "C.UTF-8";
    write_file(home() / ".env", "A=1\nPASS=caf\xe9-old-secret-tail\nB=\xff\xfe kept\xc3\n");
    ASSERT_TRUE(answered(tb.invoke("save_env_value", R"({"key":"PASS","value":"new"})")));
    EXPECT_EQ(file(".env"), "A=1\nPASS=new\nB=\xff\xfe kept\xc3\n");
    const auto saved =
        tb.invoke("save_channel_config", R"({"config":{"platform":"telegram","bot_token":"caf\u00e9-token"}})");
    ASSERT_TRUE(answered(saved));
    EXPECT_EQ(tb.invoke("get_env_value", R"({"key":"TELEGRAM_BOT_TOKEN"})").value, "caf\xc3\xa9-token");
}

// A directory or a named pipe where a file should be: every save refuses and moves nothing;
// every read answers instead of waiting for a writer that never comes.
TEST_F(FailedSaves, ADirectoryOrAPipeWhereAFileShouldBe) {
    struct Case {
        const char* file;
        const char* command;
        Json args;
    };
    const std::vector<Case> cases = {
        {"config.yaml", "save_config", {{"config", {{"model", {{"default", "m2"}}}}}}},
        {"config.yaml", "set_primary_model", {{"modelId", "anthropic/m"}}},
        {"config.yaml", "get_config", Json::object()},
        {"orvane.json", "save_provider", provider_args("openai", "sk-new-0003")},
        {"orvane.json", "set_primary_model", {{"modelId", "anthropic/m"}}},
        {"orvane.json", "get_ai_config", Json::object()},
        {".env", "save_env_value", {{"key", "TELEGRAM_BOT_TOKEN"}, {"value", "new-token"}}},
        {".env", "get_env_value", {{"key", "TELEGRAM_BOT_TOKEN"}}},
    };
    for (const char* kind : {"directory", "pipe"}) {
        for (const auto& c : cases) {
            const auto path = home() / c.file;
            const auto kept = read_file(path);
            std::filesystem::rename(path, home() / "kept");
            if (std::string(kind) == "directory") std::filesystem::create_directory(path);
            else ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            const auto r = tb.invoke(c.command, c.args.dump());
            EXPECT_FALSE(r.ok) << kind << " " << c.file << ": " << c.command << " answered " << r.raw;
            EXPECT_NE(r.error.find("不是普通文件"), std::string::npos) << kind << " " << c.command << ": " << r.error;
            if (std::string(kind) == "directory")
                EXPECT_TRUE(std::filesystem::is_empty(path)) << c.command << " moved something into " << c.file;
            else EXPECT_TRUE(std::filesystem::is_fifo(path)) << c.command;
            std::filesystem::remove(path);
            std::filesystem::rename(home() / "kept", path);
            EXPECT_EQ(read_file(path), kept);
        }
    }
}

// WSL runs commands as the distribution's default user, not root. A file that root made
// private (after a sudo edit) cannot be read: a change refuses with the file's own error
// instead of writing what it did not read, and a read answers that error.
TEST_F(FailedSaves, AFileTheUserCannotReadRefusesTheChange) {
    // The state folders lead to the home; the home becomes the user's.
    for (auto dir = tb.distro_home();; dir = dir.parent_path()) {
        ::chmod(dir.c_str(), 0755);
        if (dir == tb.state().parent_path()) break;
    }
    tb.bash("chown -R nobody:nogroup " + bash_word(tb.distro_home().string()));
    tb.env["ORVANE_TESTBED_RUN_AS"] = "nobody";
    ASSERT_TRUE(answered(tb.invoke("save_provider", provider_args("openai", "sk-openai-0004").dump())));

    struct Case {
        const char* file;
        const char* command;
        Json args;
    };
    const Case cases[] = {
        {"orvane.json", "save_provider", provider_args("glm", "sk-glm-0005")},
        {"orvane.json", "delete_provider", {{"providerName", "openai"}}},
        {"orvane.json", "set_primary_model", {{"modelId", "openai/m"}}},
        {"orvane.json", "get_ai_config", Json::object()},
        {"config.yaml", "set_primary_model", {{"modelId", "openai/m"}}},
        {"config.yaml", "get_config", Json::object()},
        {".env", "save_env_value", {{"key", "TELEGRAM_BOT_TOKEN"}, {"value", "new-token"}}},
        {".env", "get_env_value", {{"key", "TELEGRAM_BOT_TOKEN"}}},
    };
    for (const auto& c : cases) {
        const auto path = home() / c.file;
        ::chown(path.c_str(), 0, 0);
        ::chmod(path.c_str(), 0600);
        const auto before = read_file(path);
        const auto r = tb.invoke(c.command, c.args.dump());
        EXPECT_FALSE(r.ok) << c.file << ": " << c.command << " answered " << r.raw;
        EXPECT_NE(r.error.find("Permission denied"), std::string::npos) << c.command << ": " << r.error;
        EXPECT_EQ(read_file(path), before) << c.file << ": " << c.command;
        ::chown(path.c_str(), 65534, 65534);
    }
    const auto store = Json::parse(file("orvane.json"));
    EXPECT_TRUE(store["models"]["providers"].contains("anthropic")) << store.dump();
    EXPECT_TRUE(store["models"]["providers"].contains("openai")) << store.dump();
}

// The stand-in refuses a command line longer than Windows takes, as CreateProcessW does:
// files of a megabyte and long values still save and read back exactly.
TEST_F(FailedSaves, LargeFilesAndValuesSaveWithinTheWindowsCommandLine) {
    // Texts whose quoting grows: quotes, backslashes, single quotes, characters beyond the BMP.
    const std::string pieces[] = {"'it''s' ", "\"q\" \\\\\" ", "中文配置值 ", "🚀✨ ", "EOF\n$(touch ran) `x` "};
    std::string big;
    for (int i = 0; big.size() < 1'100'000; ++i) big += pieces[i % std::size(pieces)] + std::to_string(i);

    Json config = {{"model", {{"default", "m2"}}}, {"mcp_servers", {{"big", big}, {"list", Json::array()}}}};
    for (int i = 0; i < 2000; ++i) config["mcp_servers"]["list"].push_back("item \"" + std::to_string(i) + "\"");
    ASSERT_TRUE(answered(invoke_large("save_config", {{"config", config}})));
    const auto read = tb.invoke("get_config");
    ASSERT_TRUE(answered(read));
    EXPECT_EQ(read.value["mcp_servers"], config["mcp_servers"]);
    EXPECT_FALSE(std::filesystem::exists(tb.distro_home() / "ran"));

    // A megabyte store: a long key, synced into .env as well (a setting holds no line break).
    std::string one_line = big.substr(0, 50000);
    std::replace(one_line.begin(), one_line.end(), '\n', ' ');
    const std::string key = "sk-" + one_line.substr(0, 40000);
    auto args = provider_args("anthropic", key);
    args["baseUrl"] = big;
    ASSERT_TRUE(answered(invoke_large("save_provider", args)));
    const auto store = Json::parse(file("orvane.json"));
    EXPECT_EQ(store["models"]["providers"]["anthropic"]["baseUrl"], big);
    EXPECT_EQ(store["models"]["providers"]["anthropic"]["apiKey"], key);
    EXPECT_EQ(tb.invoke("get_env_value", R"({"key":"ANTHROPIC_API_KEY"})").value, key);
    EXPECT_EQ(tb.invoke("get_ai_config").value["configured_providers"][0]["base_url"], big);

    const std::string value = one_line;
    ASSERT_TRUE(answered(invoke_large("save_env_value", {{"key", "LONG"}, {"value", value}})));
    EXPECT_EQ(tb.invoke("get_env_value", R"({"key":"LONG"})").value, value);
    EXPECT_EQ(tb.invoke("get_env_value", R"({"key":"TELEGRAM_BOT_TOKEN"})").value, "old-token");
}

// A sync into .env that fails is reported, not ignored.
TEST_F(FailedSaves, AFailedSyncOfAProviderSaveIsReported) {
    const auto env = home() / ".env";
    const auto kept = read_file(env);
    std::filesystem::remove(env);
    std::filesystem::create_directory(env);
    const auto r = tb.invoke("save_provider", provider_args("anthropic", "sk-ant-new-0006").dump());
    EXPECT_FALSE(r.ok) << r.raw;
    EXPECT_NE(r.error.find("Provider anthropic 已保存"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("不是普通文件"), std::string::npos) << r.error;
    std::filesystem::remove(env);
    write_file(env, kept);
}

// Characters that other readers of .env take as line breaks would let a value add a setting.
TEST_F(FailedSaves, LineBreaksOfOtherReadersAreRefused) {
    const auto before = file(".env");
    for (const char* token : {"123:tok\u2028OPENAI_API_KEY=sk-injected", "a\u2029b", "a\u0085b", "a\vb", "a\fb",
                              "a\x1c"
                              "b",
                              "a\x1d"
                              "b",
                              "a\x1e"
                              "b",
                              "a\rb", "a\nb"}) {
        const auto r =
            tb.invoke("save_channel_config", Json{{"config", {{"platform", "telegram"}, {"bot_token", token}}}}.dump());
        EXPECT_FALSE(r.ok) << Json(token).dump();
        EXPECT_NE(r.error.find("键和值不能包含换行符"), std::string::npos) << r.error;
    }
    EXPECT_EQ(file(".env"), before);
}
