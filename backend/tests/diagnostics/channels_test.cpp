// The messaging channel commands through the dispatcher against the testbed: real bash and a
// real ".env" in the distribution.
#include <gtest/gtest.h>

#include "diagnostics/fixtures.hpp"
#include "service/fixtures.hpp"

using namespace diagnostics_test;

namespace {

// A record with every field null but those given.
Json record(const std::string& platform, const Json& fields = Json::object()) {
    // The full shape get_channel_config answers: all nine keys present and null. update then
    // overwrites only the top-level keys given, so an "additional_config" passed in replaces that
    // whole object.
    Json r = {{"platform", platform},  {"bot_token", nullptr},     {"api_key", nullptr},
              {"api_secret", nullptr}, {"app_id", nullptr},        {"home_channel", nullptr},
              {"base_url", nullptr},   {"allowed_users", nullptr}, {"additional_config", nullptr}};
    r.update(fields);
    return r;
}

// Characters that mean something to bash, grep or sed, in one value.
std::string awkward(const std::string& tag) { return tag + R"( 'q' "d" a/b&c\d=e $HOME `id` \1 & %s)"; }

struct Case {
    std::string platform;
    Json saved;                                              // fields of the record sent
    std::vector<std::pair<std::string, std::string>> lines;  // the lines written, in order
    Json read;                                               // fields of the record read back
};

std::vector<Case> every_platform() {
    // awkward appends quotes, slashes, "&", "\1", "$HOME", backticks and "%s" to a tag, so any
    // value built with it fails if the save or read path lets bash, grep or sed interpret it.
    const auto v = awkward;
    // Fields valued "ignored" have no key for that platform. They must write no line and must not
    // read back, which is why they are missing from "lines" and "read". The Signal URL adds "?",
    // "=" and "&" that are not built by awkward.
    return {
        {"telegram",
         {{"bot_token", v("t")}, {"allowed_users", v("u")}, {"api_key", "ignored"}},
         {{"TELEGRAM_BOT_TOKEN", v("t")}, {"TELEGRAM_ALLOWED_USERS", v("u")}},
         {{"bot_token", v("t")}, {"allowed_users", v("u")}}},
        {"discord",
         {{"bot_token", v("d")}, {"home_channel", "ignored"}},
         {{"DISCORD_BOT_TOKEN", v("d")}},
         {{"bot_token", v("d")}}},
        {"slack",
         {{"bot_token", v("s")}, {"app_id", "ignored"}},
         {{"SLACK_BOT_TOKEN", v("s")}},
         {{"bot_token", v("s")}}},
        {"signal",
         {{"app_id", v("a")}, {"base_url", "http://127.0.0.1:8080/x?y=1&z=2"}},
         {{"SIGNAL_HTTP_URL", "http://127.0.0.1:8080/x?y=1&z=2"}, {"SIGNAL_ACCOUNT", v("a")}},
         {{"app_id", v("a")}, {"base_url", "http://127.0.0.1:8080/x?y=1&z=2"}}},
        {"email",
         {{"api_secret", v("p")},
          {"additional_config", {{"address", "me@example.org"}, {"imap_host", v("i")}, {"smtp_host", v("s")}}}},
         {{"EMAIL_ADDRESS", "me@example.org"},
          {"EMAIL_PASSWORD", v("p")},
          {"EMAIL_IMAP_HOST", v("i")},
          {"EMAIL_SMTP_HOST", v("s")}},
         {{"api_secret", v("p")},
          {"additional_config", {{"address", "me@example.org"}, {"imap_host", v("i")}, {"smtp_host", v("s")}}}}},
        {"weixin",
         {{"bot_token", v("w")}, {"app_id", v("id")}},
         {{"WEIXIN_TOKEN", v("w")}, {"WEIXIN_ACCOUNT_ID", v("id")}},
         {{"bot_token", v("w")}, {"app_id", v("id")}}},
        {"feishu",
         {{"app_id", "cli_a1"}, {"api_secret", v("f")}, {"additional_config", {{"domain", "lark"}}}},
         {{"FEISHU_APP_ID", "cli_a1"}, {"FEISHU_APP_SECRET", v("f")}, {"FEISHU_DOMAIN", "lark"}},
         {{"app_id", "cli_a1"}, {"api_secret", v("f")}, {"additional_config", {{"domain", "lark"}}}}},
        {"dingtalk",
         {{"app_id", v("k")}, {"api_secret", v("x")}},
         {{"DINGTALK_APP_KEY", v("k")}, {"DINGTALK_APP_SECRET", v("x")}},
         {{"app_id", v("k")}, {"api_secret", v("x")}}},
        {"wecom",
         {{"app_id", v("b")}, {"api_secret", v("w")}},
         {{"WECOM_BOT_ID", v("b")}, {"WECOM_SECRET", v("w")}},
         {{"app_id", v("b")}, {"api_secret", v("w")}}},
    };
}

// Takes the fields by value and returns them with "platform" added, ready to pass to save.
Json with_platform(const std::string& platform, Json fields) {
    fields["platform"] = platform;
    return fields;
}

}  // namespace

// Starting from the testbed's own file, each platform's lines must be appended once, in the order
// listed, with values byte-for-byte as sent. Each platform must then read back only its mapped
// fields.
TEST(ChannelConfig, EveryPlatformRoundTripsThroughTheEnvFile) {
    Agent agent;
    const std::string before = agent.env();
    std::string expected = before;
    for (const auto& c : every_platform()) {
        const auto saved = agent.save(with_platform(c.platform, c.saved));
        ASSERT_TRUE(saved.ok) << c.platform << ": " << saved.error;
        EXPECT_EQ(saved.value, c.platform + " 配置已保存");
        for (const auto& [key, value] : c.lines) expected += key + "=" + value + "\n";
    }
    EXPECT_EQ(agent.env(), expected) << "each setting appended once, exactly as sent";
    for (const auto& c : every_platform())
        EXPECT_EQ(agent.get(c.platform).value, record(c.platform, c.read)) << c.platform;

    // Saving again replaces each line in place.
    ASSERT_TRUE(agent.save({{"platform", "telegram"}, {"bot_token", "second"}}).ok);
    // Only the first TELEGRAM_BOT_TOKEN line changes. TELEGRAM_ALLOWED_USERS and every other
    // platform's line keep their text and position.
    auto replaced = expected;
    const auto first = "TELEGRAM_BOT_TOKEN=" + awkward("t") + "\n";
    replaced.replace(replaced.find(first), first.size(), "TELEGRAM_BOT_TOKEN=second\n");
    EXPECT_EQ(agent.env(), replaced);
}

// With no .env file a known platform still answers its record. Feishu fills its domain with
// "feishu", and Email always carries its three address keys, as null.
TEST(ChannelConfig, ReadingTrimsJoinsAndFillsDefaults) {
    Agent agent("fresh");
    // A known platform without any file still answers its record.
    EXPECT_EQ(agent.get("telegram").value, record("telegram"));
    EXPECT_EQ(agent.get("feishu").value, record("feishu", {{"additional_config", {{"domain", "feishu"}}}}));
    EXPECT_EQ(agent.get("email").value,
              record("email",
                     {{"additional_config", {{"address", nullptr}, {"imap_host", nullptr}, {"smtp_host", nullptr}}}}));

    // One value per rule. Values are trimmed, and a whitespace-only value reads as null. Two
    // WEIXIN_TOKEN lines join as "one\ntwo". A commented line and an indented one are not read, so
    // Wecom stays all null. Only the first "=" splits the key off, giving "a=b=c". The "\r" is
    // trimmed. An empty FEISHU_DOMAIN falls back to "feishu".
    agent.put_env(
        "DISCORD_BOT_TOKEN=  spaced token  \nSLACK_BOT_TOKEN=   \nWEIXIN_TOKEN=one\nWEIXIN_TOKEN=two\n"
        "# WECOM_BOT_ID=commented\n WECOM_SECRET=indented\nSIGNAL_ACCOUNT=a=b=c\r\nFEISHU_DOMAIN=\n");
    EXPECT_EQ(agent.get("discord").value["bot_token"], "spaced token");
    EXPECT_EQ(agent.get("slack").value["bot_token"], nullptr) << "white space only reads as absent";
    EXPECT_EQ(agent.get("weixin").value["bot_token"], "one\ntwo");
    EXPECT_EQ(agent.get("wecom").value, record("wecom"));
    EXPECT_EQ(agent.get("signal").value["app_id"], "a=b=c");
    EXPECT_EQ(agent.get("feishu").value["additional_config"], Json({{"domain", "feishu"}}));

    // Values with white space around are stored as sent and read back trimmed.
    ASSERT_TRUE(agent.save({{"platform", "slack"}, {"bot_token", "  xoxb-1  "}}).ok);
    // The written line keeps the sent spaces, "  xoxb-1  ", while the read answers "xoxb-1".
    EXPECT_NE(agent.env().find("SLACK_BOT_TOKEN=  xoxb-1  \n"), std::string::npos);
    EXPECT_EQ(agent.get("slack").value["bot_token"], "xoxb-1");
}

TEST(ChannelConfig, WhatsappIsASwitch) {
    Agent agent("fresh");
    // Only the exact line "WHATSAPP_ENABLED=true" makes get answer a record, all null. Other
    // values, including "TRUE", a commented line or no such key, answer null.
    const std::pair<const char*, Json> reads[] = {
        {"WHATSAPP_ENABLED=true\n", record("whatsapp")},
        {"WHATSAPP_ENABLED=false\n", nullptr},
        {"WHATSAPP_ENABLED=TRUE\n", nullptr},
        {"WHATSAPP_ENABLED=\n", nullptr},
        {"# WHATSAPP_ENABLED=true\n", nullptr},
        {"OTHER=1\n", nullptr},
    };
    for (const auto& [content, expected] : reads) {
        agent.put_env(content);
        EXPECT_EQ(agent.get("whatsapp").value, expected) << content;
    }

    agent.put_env("WHATSAPP_ENABLED=false\nKEEP=1\n");
    // Saving WhatsApp ignores the fields sent and sets the switch line to true in place, leaving
    // KEEP=1 where it was.
    const auto saved = agent.save({{"platform", "whatsapp"}, {"bot_token", "t"}, {"app_id", "a"}});
    ASSERT_TRUE(answered(saved));
    EXPECT_EQ(saved.value, "whatsapp 配置已保存");
    EXPECT_EQ(agent.env(), "WHATSAPP_ENABLED=true\nKEEP=1\n");

    // Always ready, without looking at any file (there is not even WSL here).
    Agent no_wsl("no-wsl");
    // The test answer for WhatsApp comes without reading anything, so it holds even in a testbed
    // with no WSL.
    EXPECT_EQ(no_wsl.test("whatsapp").value, Json({{"success", true},
                                                   {"platform", "whatsapp"},
                                                   {"message", "whatsapp 配置已就绪"},
                                                   {"latency_ms", nullptr}}));
}

TEST(ChannelConfig, ConnectionTestLooksForTheKeyAnywhere) {
    Agent agent("fresh");
    // The answer test gives for a platform that is not configured, with latency_ms always null.
    const auto not_ready = [](const std::string& id) {
        return Json(
            {{"success", false}, {"platform", id}, {"message", id + " 未配置，请先保存配置"}, {"latency_ms", nullptr}});
    };
    EXPECT_EQ(agent.test("discord").value, not_ready("discord")) << "no file";
    // The agent home is made first so the save has a directory to write its file into.
    std::filesystem::create_directories(agent.env_path().parent_path());
    ASSERT_TRUE(agent.save({{"platform", "discord"}, {"bot_token", "secret-token-77"}}).ok);
    EXPECT_EQ(agent.test("discord").value["success"], true);
    EXPECT_EQ(agent.test("discord").value["message"], "discord 配置已就绪");

    // Not anchored: a comment or a longer key holding the name counts.
    agent.put_env("# SLACK_BOT_TOKEN=later\nMY_WECOM_BOT_ID_OLD=1\n");
    EXPECT_EQ(agent.test("slack").value["success"], true);
    EXPECT_EQ(agent.test("wecom").value["success"], true);
    // Neither SIGNAL_HTTP_URL nor SIGNAL_ACCOUNT appears in the file, so Signal stays not ready.
    EXPECT_EQ(agent.test("signal").value, not_ready("signal"));
}

TEST(ChannelConfig, UnknownPlatformIds) {
    Agent agent;
    const std::string before = agent.env();
    // Ids are matched case-sensitively, so "Telegram" is as unknown as the empty id. get answers
    // null, and save and start_channel_login refuse with "不支持的平台". test answers the not-ready
    // message. test_channel still answers a text.
    for (const std::string id : {"Telegram", ""}) {
        EXPECT_EQ(agent.get(id).value, nullptr) << id;
        const auto saved = agent.save({{"platform", id}, {"bot_token", "t"}});
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.error, "不支持的平台: " + id);
        EXPECT_EQ(agent.test(id).value["message"], id + " 未配置，请先保存配置");
        EXPECT_EQ(agent.test(id).value["success"], false);
        const auto login = agent.call("start_channel_login", {{"platform", id}});
        EXPECT_EQ(login.error, "不支持的平台: " + id);
        EXPECT_EQ(agent.call("test_channel", {{"platform", id}}).value, id + " 平台配置测试");
    }
    // None of these calls may change the file or open a console.
    EXPECT_EQ(agent.env(), before);
    EXPECT_EQ(agent.consoles(), "") << "no console opened";
}

TEST(ChannelConfig, SavingSkipsAbsentFieldsAndStopsAtTheFirstFailingLine) {
    Agent agent("fresh");
    std::filesystem::create_directories(agent.env_path().parent_path());
    // No field for the platform: nothing runs, and the save still succeeds.
    const auto nothing = agent.save({{"platform", "discord"}, {"api_key", "k"}});
    EXPECT_EQ(nothing.value, "discord 配置已保存");
    EXPECT_FALSE(std::filesystem::exists(agent.env_path()));

    // An address that is no text is skipped; an empty text is an empty value. The file's last
    // line has no line feed and keeps its value.
    agent.put_env("KEEP=last");
    ASSERT_TRUE(agent
                    .save({{"platform", "email"},
                           {"api_secret", ""},
                           {"additional_config", {{"address", 5}, {"imap_host", "imap.example.org"}}}})
                    .ok);
    EXPECT_EQ(agent.env(), "KEEP=last\nEMAIL_PASSWORD=\nEMAIL_IMAP_HOST=imap.example.org\n");

    // A value that one line cannot hold would add a setting of its own: refused, nothing written.
    const auto two_lines = agent.save({{"platform", "slack"}, {"bot_token", "xoxb\nAPI_SERVER_ENABLED=false"}});
    EXPECT_FALSE(two_lines.ok);
    EXPECT_EQ(agent.env(), "KEEP=last\nEMAIL_PASSWORD=\nEMAIL_IMAP_HOST=imap.example.org\n");

    // The agent home disappears while the password line is written: the address line stays,
    // the later lines are never tried.
    service_test::distro_tool(agent.tb, "grep",
                              "printf '%s\\n' \"$2\" >> \"$ORVANE_TESTBED/grep-patterns\"\n"
                              "case \"$2\" in *EMAIL_PASSWORD*) mv ~/.orvane ~/.orvane-gone ;; esac\n"
                              "exec /usr/bin/grep \"$@\"");
    agent.put_env("");
    const auto failed =
        agent.save({{"platform", "email"},
                    {"api_secret", "pw"},
                    {"additional_config", {{"address", "a@b.c"}, {"imap_host", "i"}, {"smtp_host", "s"}}}});
    ASSERT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("No such file or directory"), std::string::npos) << failed.error;
    EXPECT_EQ(orvane_test::read_file(agent.tb.distro_home() / ".orvane-gone/.env"), "EMAIL_ADDRESS=a@b.c\n");
    // Only two patterns were ever searched, so the IMAP and SMTP lines were never tried after the
    // failure.
    EXPECT_EQ(orvane_test::read_file(agent.tb.state() / "grep-patterns"), "^EMAIL_ADDRESS=\n^EMAIL_PASSWORD=\n");
    // The check searches only after the last "保存配置: email" entry, so the success lines of earlier
    // saves do not count.
    EXPECT_EQ(agent.log().find("✓ email 配置已保存\n", agent.log().rfind("保存配置: email")), std::string::npos);
}

TEST(ChannelConfig, ArgumentsAreCheckedBeforeAnythingRuns) {
    Agent agent("fresh");
    // Argument errors name the argument and the command, and wrap the parser's own message. The
    // log check below shows none of these calls reached the channel handlers.
    const std::pair<Json, std::string> cases[] = {
        {Json{{"config", {{"bot_token", "t"}}}}, "missing field `platform`"},
        {Json{{"config", "telegram"}}, "invalid type: string \"telegram\", expected struct ChannelConfig"},
        {Json{{"config", {{"platform", "slack"}, {"bot_token", 7}}}}, "invalid type: integer `7`, expected a string"},
    };
    for (const auto& [args, inner] : cases)
        EXPECT_EQ(agent.call("save_channel_config", args).error,
                  "invalid args `config` for command `save_channel_config`: " + inner);
    // A missing top-level key is reported as "missing required key".
    EXPECT_EQ(
        agent.call("get_channel_config").error,
        "invalid args `platform` for command `get_channel_config`: command get_channel_config missing required key platform");
    EXPECT_EQ(agent.call("test_channel", {{"platform", 1}}).error,
              "invalid args `platform` for command `test_channel`: invalid type: integer `1`, expected a string");
    EXPECT_EQ(agent.log().find("[消息平台]"), std::string::npos);
}

TEST(ChannelConfig, NoValueReachesTheLogAtTrace) {
    Agent agent;
    // At trace level the log is as verbose as it gets. The values written, read and tested must
    // still never appear, though platform and key names may.
    agent.tb.env["ORVANE_LOG"] = "trace";
    ASSERT_TRUE(
        agent.save({{"platform", "telegram"}, {"bot_token", "123456:tok-SECRET-a1"}, {"allowed_users", "4242"}}).ok);
    ASSERT_TRUE(agent.save({{"platform", "email"}, {"api_secret", "pw-SECRET-b2"}}).ok);
    ASSERT_EQ(agent.get("telegram").value["bot_token"], "123456:tok-SECRET-a1");
    ASSERT_EQ(agent.get("email").value["api_secret"], "pw-SECRET-b2");
    ASSERT_EQ(agent.test("telegram").value["success"], true);
    const auto log = agent.log();
    EXPECT_NE(log.find("[消息平台] 保存配置: telegram"), std::string::npos);
    EXPECT_NE(log.find("[消息平台] ✓ telegram 配置已保存"), std::string::npos);
    EXPECT_NE(log.find("[消息平台] 获取配置: email"), std::string::npos);
    EXPECT_NE(log.find("[消息平台] 测试连接: telegram"), std::string::npos);
    EXPECT_NE(log.find("TELEGRAM_BOT_TOKEN"), std::string::npos) << "the key's name is no secret";
    // None of these strings may appear anywhere in the log, whether a sent value or not.
    for (const auto* secret : {"SECRET", "4242", "your_key_here"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST(ChannelConfig, WithoutAListedDistributionTheFileCommandsRunInTheDefaultOne) {
    // With no distribution listed, every file command runs without "-d". The log therefore shows
    // "(distro: None)" and never a named one. The save fails in this testbed.
    Agent agent("no-distro");
    agent.tb.env["ORVANE_LOG"] = "debug";
    EXPECT_EQ(agent.get("discord").value, record("discord"));
    EXPECT_EQ(agent.test("discord").value["success"], false);
    EXPECT_FALSE(agent.save({{"platform", "discord"}, {"bot_token", "t"}}).ok);
    const auto log = agent.log();
    EXPECT_NE(log.find("(distro: None)"), std::string::npos) << log;
    EXPECT_EQ(log.find("(distro: Some("), std::string::npos) << log;
}

TEST(ChannelConfig, AFieldGivenTwiceIsRefused) {
    Agent agent("fresh");
    // Duplicate keys cannot be built as a Json object, so the raw argument text goes through
    // tb.invoke instead. A repeated declared field is refused before anything runs, and the file
    // is never created.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"config":{"platform":"telegram","bot_token":"a","bot_token":"b"}})", "duplicate field `bot_token`"},
        {R"({"config":{"platform":"telegram","platform":"discord"}})", "duplicate field `platform`"},
    };
    for (const auto& [args, inner] : cases)
        EXPECT_EQ(agent.tb.invoke("save_channel_config", args).error,
                  std::string("invalid args `config` for command `save_channel_config`: ") + inner);
    EXPECT_FALSE(std::filesystem::exists(agent.env_path()));
    // Undeclared keys may repeat.
    const auto saved =
        agent.tb.invoke("save_channel_config", R"({"config":{"platform":"discord","x":1,"x":2,"bot_token":"t"}})");
    // Repeating an undeclared key "x" must not fail argument parsing. Only that is checked, not
    // whether the save succeeds.
    EXPECT_FALSE(saved.error.starts_with("invalid args")) << saved.error;
}
