// get_env_value / save_env_value through the dispatcher against the testbed, real bash and files.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/testbed.hpp"

using namespace orvane_test;
using orvane_manager::Json;

namespace {

struct EnvFile {
    Testbed tb{"fresh"};
    std::filesystem::path path() const { return tb.distro_home() / ".orvane" / ".env"; }
    void put(const std::string& content) const { write_file(path(), content); }
    std::string content() const { return read_file(path()); }
    Invocation get(const std::string& key) const { return tb.invoke("get_env_value", Json{{"key", key}}.dump()); }
    Invocation save(const std::string& key, const std::string& value) const {
        return tb.invoke("save_env_value", Json{{"key", key}, {"value", value}}.dump());
    }
};

}  // namespace

TEST(EnvValue, ReadingMatchesTheFirstExactSettingLine) {
    EnvFile env;
    EXPECT_EQ(env.get("A").value, Json(nullptr)) << "no file";
    env.put("");
    EXPECT_EQ(env.get("A").value, Json(nullptr)) << "empty file";

    env.put(
        "# A=commented\n A=indented\nexport A=exported\nA =spaced\na=lower\nA.B=dot\nAAA=many\n"
        "A=  first=value  \r\nA=second\nEMPTY=\nLAST=no line feed");
    const std::pair<const char*, Json> cases[] = {
        {"A", "first=value"}, {"EMPTY", ""},    {"LAST", "no line feed"}, {"A.B", "dot"},
        {"A*", nullptr},      {"AxB", nullptr}, {"a", "lower"},           {"MISSING", nullptr},
    };
    for (const auto& [key, expected] : cases) {
        const auto r = env.get(key);
        ASSERT_TRUE(answered(r));
        EXPECT_EQ(r.value, expected) << key;
    }
}

TEST(EnvValue, SavingReplacesEveryLineOfTheKeyOrAppendsOne) {
    struct Case {
        std::string before, key, value, after;
    };
    const Case cases[] = {
        {"", "A", "1", "A=1\n"},
        {"A=1\nB=2\nA=3\n", "A", "new", "A=new\nB=2\nA=new\n"},
        {"# A=1\n A=2\nexport A=3\nA =4\na=5\n", "A", "v", "# A=1\n A=2\nexport A=3\nA =4\na=5\nA=v\n"},
        {"B=2", "A", "v", "B=2\nA=v\n"},
        {"B=2\nA=old", "A", "v", "B=2\nA=v"},
        {"AxB=1\nA.B=2\n", "A.B", "v", "AxB=1\nA.B=v\n"},
        {"AAA=1\n", "A*", "v", "AAA=1\nA*=v\n"},
        {"A=old\r\n", "A", "v", "A=v\n"},
    };
    for (const auto& c : cases) {
        EnvFile env;
        if (!c.before.empty()) env.put(c.before);
        else std::filesystem::create_directories(env.path().parent_path());
        const auto r = env.save(c.key, c.value);
        ASSERT_TRUE(answered(r));
        EXPECT_EQ(r.value, "环境变量已保存");
        EXPECT_EQ(env.content(), c.after) << c.before;
        const auto perms = std::filesystem::status(env.path()).permissions();
        EXPECT_EQ(perms & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

TEST(EnvValue, AwkwardValuesAndKeysRoundTripLiterally) {
    EnvFile env;
    env.put("KEEP=1\n");
    const std::string value = R"(a/b&c\d'e"f$HOME `g` *.[x]^=$(echo no) \1 & %s)";
    for (const std::string key : {"API_KEY", "K.*[]^$\\/&"}) {
        ASSERT_TRUE(env.save(key, value).ok);
        EXPECT_EQ(env.get(key).value, value) << key;
        ASSERT_TRUE(env.save(key, value + "2").ok) << "replacing";
        EXPECT_EQ(env.get(key).value, value + "2") << key;
    }
    EXPECT_EQ(env.content(), "KEEP=1\nAPI_KEY=" + value + "2\nK.*[]^$\\/&=" + value + "2\n");
}

TEST(EnvValue, SettingsThatOneLineCannotHoldAreRefused) {
    EnvFile env;
    env.put("A=1\n");
    const std::pair<std::string, std::string> refused[] = {
        {"A", "two\nlines"}, {"A", "cr\rreturn"}, {"A\nB", "v"},     {"A=B", "v"},      {"A", "v\vt"},   {"A", "f\ff"},
        {"A", "g\x1dh"},     {"A\x1c", "v"},      {"A", "n\u0085l"}, {"A", "l\u2028s"}, {"A\u2029", "v"}};
    for (const auto& [key, value] : refused) {
        const auto r = env.save(key, value);
        EXPECT_FALSE(r.ok) << key;
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(env.content(), "A=1\n");
}

TEST(EnvValue, FailuresAndArguments) {
    EnvFile env;  // no agent home: the append cannot create the file
    const auto r = env.save("A", "v");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.error.find("No such file or directory"), std::string::npos) << r.error;

    EXPECT_EQ(env.tb.invoke("get_env_value", "{}").error,
              "invalid args `key` for command `get_env_value`: command get_env_value missing required key key");
    EXPECT_EQ(env.tb.invoke("save_env_value", R"({"key":"A","value":5})").error,
              "invalid args `value` for command `save_env_value`: invalid type: integer `5`, expected a string");

    Testbed no_wsl("no-wsl");
    EXPECT_EQ(no_wsl.invoke("get_env_value", R"({"key":"A"})").value, Json(nullptr));
}

TEST(EnvValue, NoValueReachesTheLogAtTrace) {
    EnvFile env;
    env.tb.env["ORVANE_LOG"] = "trace";
    env.put("OTHER=sk-other-secret-0042\n");
    ASSERT_TRUE(env.save("API_KEY", "sk-secret-value-0042").ok);
    ASSERT_EQ(env.get("API_KEY").value, "sk-secret-value-0042");
    const auto log = read_file(env.tb.log_file());
    EXPECT_NE(log.find("[配置] 保存环境变量: API_KEY"), std::string::npos) << log;
    EXPECT_NE(log.find("[配置] 获取环境变量: API_KEY"), std::string::npos);
    EXPECT_EQ(log.find("secret-value"), std::string::npos);
    EXPECT_EQ(log.find("other-secret"), std::string::npos);
}

TEST(EnvValue, AChmodThatFailsAfterTheWriteIsOnlyAWarning) {
    EnvFile env;
    env.put("B=2\n");
    // The distribution's own bin folder comes first on its PATH.
    const auto chmod = env.tb.state() / "distros" / "Ubuntu" / "bin" / "chmod";
    write_file(chmod, "#!/bin/sh\necho \"chmod: changing permissions: Operation not permitted\" >&2\nexit 1\n");
    std::filesystem::permissions(chmod, std::filesystem::perms::owner_all);
    for (const char* value : {"first", "second"}) {  // appended, then replaced
        const auto r = env.save("A", value);
        ASSERT_TRUE(answered(r));
        EXPECT_EQ(r.value, "环境变量已保存");
        EXPECT_EQ(env.content(), std::string("B=2\nA=") + value + "\n");
    }
    const auto log = read_file(env.tb.log_file());
    EXPECT_NE(log.find("WARN"), std::string::npos) << log;
    EXPECT_NE(log.find(".env"), std::string::npos) << log;
}
