// get_config / save_config through the dispatcher against the testbed, real bash and files.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/example_config.hpp"
#include "config/initial_template.hpp"
#include "support/testbed.hpp"

using namespace orvane_test;
using orvane_manager::Json;

namespace {

// The file that the initial configuration writes.
struct ConfigFile {
    // Each instance gets its own fresh testbed. save() wraps the given text unchanged as the
    // config argument, so tests can pass arguments that are not a record.
    Testbed tb{"fresh"};
    std::filesystem::path home() const { return tb.distro_home() / ".orvane"; }
    std::filesystem::path path() const { return home() / "config.yaml"; }
    Invocation get() const { return tb.invoke("get_config"); }
    Invocation save(const std::string& config) const {
        return tb.invoke("save_config", R"({"config":)" + config + "}");
    }
};

}  // namespace

TEST(ConfigCommands, TheExampleIsWrittenExactlyAndReadsBack) {
    ConfigFile cfg;
    // The example argument must be written as the example YAML plus a final newline, and
    // get_config must answer the example answer on the first line of its raw output.
    const auto saved = cfg.save(kExampleArgument);
    ASSERT_TRUE(answered(saved));
    EXPECT_EQ(saved.value, "配置已保存");
    EXPECT_TRUE(std::filesystem::is_directory(cfg.home() / "logs")) << "the agent home and its logs folder are created";
    EXPECT_EQ(read_file(cfg.path()), std::string(kExampleYaml) + "\n");
    const auto got = cfg.get();
    ASSERT_TRUE(answered(got));
    EXPECT_EQ(got.raw.substr(0, got.raw.find('\n')), R"({"ok":)" + std::string(kExampleAnswer) + "}");
    // The write went through a temporary file beside the target; none is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(cfg.home()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".config.yaml")) << entry.path();
}

TEST(ConfigCommands, FilesWithoutContentAnswerTheUnsetRecord) {
    ConfigFile cfg;
    // A missing file, an empty one, whitespace only or comments only all read as the record with
    // every field unset. Without WSL the read answers the same instead of failing.
    EXPECT_EQ(cfg.get().value, Json::parse(kAllUnset)) << "no file";
    for (const char* text : {"", "\n\n   \n", "# comment\n# another\n"}) {
        write_file(cfg.path(), text);
        EXPECT_EQ(cfg.get().value, Json::parse(kAllUnset)) << text;
    }
    Testbed no_wsl("no-wsl");
    EXPECT_EQ(no_wsl.invoke("get_config").value, Json::parse(kAllUnset));
}

TEST(ConfigCommands, TheInitialTemplateReadsAndLosesItsExtraKeysWhenSavedBack) {
    ConfigFile cfg;
    // Keys the record does not declare, such as browser and shell_cmd, are dropped on reading, and
    // fields the file lacks read as null. Saving writes those null fields out explicitly, and
    // reading the file again gives the first read.
    write_file(cfg.path(), kInitialTemplate);
    const auto got = cfg.get();
    ASSERT_TRUE(answered(got));
    EXPECT_EQ(
        got.value,
        Json::parse(
            R"({"model":{"default":"openrouter/anthropic/claude-sonnet-4","provider":"openrouter","base_url":null,"context_length":null},
        "terminal":{"backend":"local","cwd":"/mnt/c/Users/Administrator","timeout":180,"docker_image":null},
        "memory":{"memory_enabled":true,"user_profile_enabled":true,"memory_char_limit":2200,"user_char_limit":1375},
        "display":{"tool_progress":"all","streaming":null,"compact":null},"tts":null,"stt":null,"mcp_servers":null,
        "skills":{"enabled":["web","terminal","file","browser","memory"]}})"));
    ASSERT_TRUE(cfg.save(got.value.dump()).ok);
    const auto written = read_file(cfg.path());
    EXPECT_EQ(written.find("browser:"), std::string::npos);
    EXPECT_EQ(written.find("shell_cmd"), std::string::npos);
    EXPECT_NE(written.find("  docker_image: null\n"), std::string::npos);
    EXPECT_EQ(cfg.get().value, got.value);
}

TEST(ConfigCommands, AwkwardTextsSurviveTheFile) {
    ConfigFile cfg;
    // Strings that YAML would read as a number, a boolean, null or empty are written
    // single-quoted, and a multi-line string as a | block, so each reads back as the same string.
    const Json config = {{"model", {{"default", "180"}, {"provider", "true"}, {"base_url", ""}}},
                         {"terminal", {{"cwd", "line one\nline two\n"}, {"backend", "null"}}},
                         {"display", {{"tool_progress", "it's $HOME `x` \\ \"q\"\nEOF\n"}}}};
    const auto saved = cfg.save(config.dump());
    ASSERT_TRUE(answered(saved));
    const auto written = read_file(cfg.path());
    EXPECT_NE(written.find("  default: '180'\n  provider: 'true'\n  base_url: ''\n"), std::string::npos) << written;
    EXPECT_NE(written.find("  cwd: |\n    line one\n    line two\n"), std::string::npos) << written;
    const auto got = cfg.get();
    ASSERT_TRUE(answered(got));
    EXPECT_EQ(got.value["model"]["default"], "180");
    EXPECT_EQ(got.value["model"]["base_url"], "");
    EXPECT_EQ(got.value["terminal"]["cwd"], "line one\nline two\n");
    EXPECT_EQ(got.value["terminal"]["backend"], "null");
    EXPECT_EQ(got.value["display"]["tool_progress"], "it's $HOME `x` \\ \"q\"\nEOF\n");
}

TEST(ConfigCommands, RefusedFilesAndArguments) {
    ConfigFile cfg;
    // Each bad file fails get_config with the reader's message after the prefix. 4294967296, which
    // is 2^32, is refused as an invalid value, a quoted number as a string, and a sequence as no
    // record.
    const std::pair<const char*, const char*> files[] = {
        {"model:\n  default: a\nmodel:\n  default: b\n", "解析配置失败: duplicate field `model`"},
        {"model:\n  context_length: 4294967296\n", "解析配置失败: model.context_length: invalid value"},
        {"model:\n  context_length: \"180\"\n", "解析配置失败: model.context_length: invalid type: string \"180\""},
        {"[1, 2]\n", "解析配置失败: invalid type: sequence, expected struct OrvaneConfig"},
    };
    for (const auto& [text, error] : files) {
        write_file(cfg.path(), text);
        const auto r = cfg.get();
        ASSERT_FALSE(r.ok) << text;
        EXPECT_TRUE(r.error.starts_with(error)) << r.error;
    }

    // Argument errors name the argument and the command. The expected file text at the end is the
    // last bad file the loop above wrote.
    EXPECT_EQ(cfg.tb.invoke("save_config", "{}").error,
              "invalid args `config` for command `save_config`: command save_config missing required key config");
    EXPECT_EQ(cfg.save("[1, 2, 3, 4, 5, 6, 7]").error,
              "invalid args `config` for command `save_config`: invalid length 7, expected struct OrvaneConfig with 8 "
              "elements");
    EXPECT_EQ(
        cfg.save(R"({"model": "x"})").error,
        "invalid args `config` for command `save_config`: invalid type: string \"x\", expected struct ModelConfig");
    EXPECT_EQ(read_file(cfg.path()), "[1, 2]\n") << "refused arguments write nothing";

    Testbed no_wsl("no-wsl");
    const auto r = no_wsl.invoke("save_config", R"({"config": {}})");
    // Without WSL, saving fails at run time with the 执行失败 prefix instead of answering.
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(r.error.starts_with("执行失败: ")) << r.error;
}

// The deepest free value that a call may hold is written and read back; a file nested deeper
// than the reader's limit is refused whole, with the reader's message.
TEST(ConfigCommands, DeepValuesReadBackAndDeeperFilesAreRefused) {
    ConfigFile cfg;
    // nested(n) gives n opening brackets then n closing ones; for example, nested(2) is "[[]]".
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The arguments' object and the record take two levels.
    const auto deepest = nested(orvane_manager::kMaxNesting - 2);
    EXPECT_EQ(cfg.save(R"({"skills":)" + deepest + "}").value, "配置已保存");
    const auto read = cfg.get();
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.value["skills"], Json::parse(deepest));

    // A file 20000 levels deep is refused whole by the reader's own limit, and the message names
    // the depth and the position where it stopped.
    write_file(cfg.path(), "skills: " + nested(20'000) + "\n");
    EXPECT_EQ(
        cfg.get().error,
        "解析配置失败: recursion limit exceeded: more than 136 nested sequences and mappings at line 1 column 144");
}

TEST(ConfigCommands, WholeFileWritesKeepTheModeAndWriteThroughASymlink) {
    namespace fs = std::filesystem;
    // mode() keeps only the permission bits, so the comparisons ignore the file type.
    const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    const auto rw_owner = fs::perms::owner_read | fs::perms::owner_write;
    {
        ConfigFile cfg;
        write_file(cfg.path(), "model: null\n");
        fs::permissions(cfg.path(), rw_owner);
        ASSERT_TRUE(cfg.save(R"({"tts": {"provider": "edge"}})").ok);
        // A file that already exists keeps its mode through the whole-file rewrite.
        EXPECT_EQ(mode(cfg.path()), rw_owner) << "a 600 config.yaml stays 600";
        EXPECT_NE(read_file(cfg.path()).find("tts:\n  provider: edge\n"), std::string::npos);
    }
    {
        ConfigFile cfg;
        ASSERT_TRUE(cfg.save("{}").ok);
        // A file that the save creates gets 644.
        EXPECT_EQ(mode(cfg.path()), rw_owner | fs::perms::group_read | fs::perms::others_read) << "a new file is 644";
    }
    {
        // config.yaml, orvane.json and .env as links into a folder of their own.
        ConfigFile cfg;
        const auto real = cfg.tb.distro_home() / "dotfiles";
        fs::create_directories(real);
        fs::create_directories(cfg.home());
        // Each of the three files is a link into dotfiles; config.yaml and orvane.json start as {}
        // and .env as A=old.
        for (const char* name : {"config.yaml", "orvane.json", ".env"}) {
            write_file(real / name, std::string(name) == ".env" ? "A=old\n" : "{}\n");
            fs::create_symlink(real / name, cfg.home() / name);
        }
        // All three commands write through their link: the link stays and the real file changes.
        // orvane.json is left readable and writable by its owner only.
        ASSERT_TRUE(cfg.save(R"({"tts": {"provider": "edge"}})").ok);
        const auto saved =
            cfg.tb.invoke("save_provider", R"({"providerName":"p","baseUrl":"u","apiType":"t","models":[]})");
        ASSERT_TRUE(answered(saved));
        ASSERT_TRUE(cfg.tb.invoke("save_env_value", R"({"key":"A","value":"new"})").ok);
        for (const char* name : {"config.yaml", "orvane.json", ".env"}) {
            EXPECT_TRUE(fs::is_symlink(cfg.home() / name)) << name << " is still a link";
            EXPECT_EQ(read_file(cfg.home() / name), read_file(real / name)) << name;
        }
        EXPECT_NE(read_file(real / "config.yaml").find("provider: edge"), std::string::npos);
        EXPECT_NE(read_file(real / "orvane.json").find("\"p\""), std::string::npos);
        EXPECT_EQ(read_file(real / ".env"), "A=new\n");
        EXPECT_EQ(mode(real / "orvane.json"), rw_owner);
        // No temporary file starting with .config.yaml. is left beside the link.
        for (const auto& entry : fs::directory_iterator(cfg.home()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".config.yaml.")) << entry.path();
    }
}

TEST(ConfigCommands, EveryTextReadsBackThroughTheHereDocument) {
    ConfigFile cfg;
    // The texts end in several newlines or sit inside a sequence or mapping. The 1500-character
    // key is longer than the 1024 characters YAML allows for an implicit key.
    const std::string long_key(1500, 'k');
    for (const Json& skills : {Json("a\n\n"), Json("\n\n"), Json("a\n\n\n"), Json::array({"x", "b\n\n"}),
                               Json::object({{long_key, "v"}}), Json::object({{"k", "a\n\n"}})}) {
        const Json config = {{"skills", skills}};
        const auto saved = cfg.save(config.dump());
        ASSERT_TRUE(answered(saved));
        // There are two rounds of reading and saving again: each read must give the same value,
        // and the file must survive being rewritten from its own read.
        for (int round = 0; round < 2; ++round) {
            const auto got = cfg.get();
            ASSERT_TRUE(got.ok) << got.error << "\n" << read_file(cfg.path());
            EXPECT_EQ(got.value["skills"], skills) << read_file(cfg.path());
            ASSERT_TRUE(cfg.save(got.value.dump()).ok) << "saved again, it must not grow";
        }
    }
}

TEST(ConfigCommands, ARecordFieldGivenTwiceIsRefused) {
    ConfigFile cfg;
    const std::string models_prefix = R"({"providerName":"p","baseUrl":"u","apiType":"t","models":)";
    // A declared field given twice is refused for the config and for a provider's models and their
    // cost, and neither file is created.
    const std::pair<std::string, std::string> refused[] = {
        {R"({"config":{"model":{"default":"a","default":"b"}}})",
         "invalid args `config` for command `save_config`: duplicate field `default`"},
        {R"({"config":{"tts":null,"tts":{"provider":"x"}}})",
         "invalid args `config` for command `save_config`: duplicate field `tts`"},
        {models_prefix + R"([{"id":"a","name":"A","input":[],"id":"b"}]})",
         "invalid args `models` for command `save_provider`: duplicate field `id`"},
        {models_prefix +
             R"([{"id":"a","name":"A","input":[],"cost":{"input":1,"output":2,"cache_read":3,"cache_write":4,"output":5}}]})",
         "invalid args `models` for command `save_provider`: duplicate field `output`"},
    };
    for (const auto& [args, error] : refused) {
        // Each case goes to save_config or save_provider by the first key of its arguments.
        const auto command = args.starts_with(R"({"config")") ? "save_config" : "save_provider";
        EXPECT_EQ(cfg.tb.invoke(command, args).error, error) << args;
    }
    EXPECT_FALSE(std::filesystem::exists(cfg.path()));
    EXPECT_FALSE(std::filesystem::exists(cfg.home() / "orvane.json"));

    // Keys the record does not declare may repeat; inside a free value the later one counts.
    const auto saved = cfg.tb.invoke(
        "save_config",
        R"({"config":{"extra":1,"extra":2,"mcp_servers":{"a":1,"a":2},"model":{"x":1,"x":2,"default":"d"}}})");
    ASSERT_TRUE(answered(saved));
    const auto got = cfg.get();
    EXPECT_EQ(got.value["mcp_servers"], Json::parse(R"({"a":2})"));
    EXPECT_EQ(got.value["model"]["default"], "d");
}
