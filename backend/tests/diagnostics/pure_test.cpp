// The pure halves: the platform table's reading and saving, the record, the lines and verdicts.
#include <gtest/gtest.h>

#include "commands/diagnostics/channel_config.hpp"
#include "commands/diagnostics/console.hpp"
#include "commands/diagnostics/doctor_checks.hpp"
#include "commands/diagnostics/one_liners.hpp"
#include "commands/diagnostics/platforms.hpp"

using namespace orvane_manager;
using namespace orvane_manager::commands::diagnostics;

namespace {

ChannelConfig decoded(const std::string& json) {
    auto config = decode_channel_config(Json::parse(json));
    EXPECT_TRUE(config) << config.error();
    return config.value_or(ChannelConfig{});
}

}  // namespace

TEST(ChannelRecord, DecodesFieldsAndWritesAllNineKeysInOrder) {
    const auto config = decoded(R"({"platform":"email","bot_token":null,"api_secret":"pw","unknown":[1],
                                    "additional_config":{"address":"a@b.c"}})");
    EXPECT_EQ(config.platform, "email");
    EXPECT_FALSE(config.bot_token);
    EXPECT_EQ(config.api_secret, "pw");
    EXPECT_EQ(to_json(config).dump(),
              R"({"platform":"email","bot_token":null,"api_key":null,"api_secret":"pw","app_id":null,)"
              R"("home_channel":null,"base_url":null,"allowed_users":null,"additional_config":{"address":"a@b.c"}})");

    const std::pair<const char*, const char*> refused[] = {
        {R"({})", "missing field `platform`"},
        {R"({"platform":5})", "invalid type: integer `5`, expected a string"},
        {R"({"platform":"slack","app_id":true})", "invalid type: boolean `true`, expected a string"},
        {R"("slack")", "invalid type: string \"slack\", expected struct ChannelConfig"},
    };
    for (const auto& [json, error] : refused) {
        auto r = decode_channel_config(Json::parse(json));
        ASSERT_FALSE(r) << json;
        EXPECT_EQ(r.error(), error) << json;
    }
}

TEST(ChannelPlatforms, SavingFollowsEachPlatformsColumn) {
    const std::string full = R"({"bot_token":"t","api_key":"k","api_secret":"s","app_id":"i","home_channel":"h",
        "base_url":"u","allowed_users":"a","additional_config":{"address":"ad","imap_host":"im","smtp_host":"sm","domain":"lark"}})";
    const std::pair<std::string, std::vector<EnvSetting>> cases[] = {
        {"telegram", {{"TELEGRAM_BOT_TOKEN", "t"}, {"TELEGRAM_ALLOWED_USERS", "a"}}},
        {"discord", {{"DISCORD_BOT_TOKEN", "t"}}},
        {"slack", {{"SLACK_BOT_TOKEN", "t"}}},
        {"whatsapp", {{"WHATSAPP_ENABLED", "true"}}},
        {"signal", {{"SIGNAL_HTTP_URL", "u"}, {"SIGNAL_ACCOUNT", "i"}}},
        {"email",
         {{"EMAIL_ADDRESS", "ad"}, {"EMAIL_PASSWORD", "s"}, {"EMAIL_IMAP_HOST", "im"}, {"EMAIL_SMTP_HOST", "sm"}}},
        {"weixin", {{"WEIXIN_TOKEN", "t"}, {"WEIXIN_ACCOUNT_ID", "i"}}},
        {"feishu", {{"FEISHU_APP_ID", "i"}, {"FEISHU_APP_SECRET", "s"}, {"FEISHU_DOMAIN", "lark"}}},
        {"dingtalk", {{"DINGTALK_APP_KEY", "i"}, {"DINGTALK_APP_SECRET", "s"}}},
        {"wecom", {{"WECOM_BOT_ID", "i"}, {"WECOM_SECRET", "s"}}},
    };
    EXPECT_EQ(all_platforms().size(), std::size(cases));
    for (const auto& [id, lines] : cases) {
        const Platform* p = find_platform(id);
        ASSERT_TRUE(p) << id;
        auto with_id = Json::parse(full);
        with_id["platform"] = id;
        EXPECT_EQ(settings_to_save(*p, decoded(with_id.dump())), lines) << id;
    }
    for (const auto* unknown : {"Telegram", "", "telegram ", "signal\n"})
        EXPECT_FALSE(find_platform(unknown)) << unknown;

    // Absent fields give no line, an empty text an empty value; extras count only as texts of an object.
    const auto email = *find_platform("email");
    EXPECT_EQ(settings_to_save(email, decoded(R"({"platform":"email","api_secret":"",
                                                 "additional_config":{"address":5,"smtp_host":"s"}})")),
              (std::vector<EnvSetting>{{"EMAIL_PASSWORD", ""}, {"EMAIL_SMTP_HOST", "s"}}));
    EXPECT_EQ(settings_to_save(email, decoded(R"({"platform":"email","additional_config":["address"]})")),
              std::vector<EnvSetting>{});
    EXPECT_EQ(settings_to_save(*find_platform("discord"), decoded(R"({"platform":"discord"})")),
              std::vector<EnvSetting>{});
}

TEST(ChannelPlatforms, ReadingFillsFieldsExtrasAndTheWhatsappSwitch) {
    const auto read = [](std::string_view id, std::vector<std::optional<std::string>> values) {
        const Platform* p = find_platform(id);
        EXPECT_EQ(keys_to_read(*p).size(), id == "whatsapp" ? 1u : p->reading.size());
        auto r = record_from_values(*p, values);
        return r ? to_json(*r) : OrderedJson(nullptr);
    };
    const auto tail = [](const char* extras) {
        return std::string(R"("home_channel":null,"base_url":null,"allowed_users":null,"additional_config":)") +
               extras + "}";
    };
    EXPECT_EQ(read("email", {"pw", std::nullopt, "imap", std::nullopt}).dump(),
              R"({"platform":"email","bot_token":null,"api_key":null,"api_secret":"pw","app_id":null,)" +
                  tail(R"({"address":null,"imap_host":"imap","smtp_host":null})"));
    EXPECT_EQ(read("feishu", {std::nullopt, "cli_1", std::nullopt}).dump(),
              R"({"platform":"feishu","bot_token":null,"api_key":null,"api_secret":null,"app_id":"cli_1",)" +
                  tail(R"({"domain":"feishu"})"));
    EXPECT_EQ(read("feishu", {std::nullopt, std::nullopt, "lark"})["additional_config"].dump(), R"({"domain":"lark"})");
    EXPECT_EQ(read("signal", {"+123", "http://x"})["base_url"], "http://x");
    EXPECT_EQ(read("signal", {"+123", "http://x"})["app_id"], "+123");
    EXPECT_EQ(read("telegram", {std::nullopt, std::nullopt})["additional_config"], nullptr);

    EXPECT_EQ(
        read("whatsapp", {"true"}).dump(),
        R"({"platform":"whatsapp","bot_token":null,"api_key":null,"api_secret":null,"app_id":null,)" + tail("null"));
    for (const auto& off : std::vector<std::optional<std::string>>{"false", "TRUE", "", "true\ntrue", std::nullopt})
        EXPECT_EQ(read("whatsapp", {off}), nullptr) << off.value_or("(absent)");
}

TEST(DiagnosticsLines, QuotingAndOutputs) {
    EXPECT_EQ(read_value_line("TELEGRAM_BOT_TOKEN", "/home/u/.orvane/.env"),
              "grep '^TELEGRAM_BOT_TOKEN=' '/home/u/.orvane/.env' 2>/dev/null | cut -d= -f2-");
    EXPECT_EQ(presence_test_line("WECOM_BOT_ID", "/h/.env"), "grep -q 'WECOM_BOT_ID' '/h/.env' && echo yes || echo no");
    EXPECT_EQ(file_test_line("/h/it's/config.yaml"), R"(test -f '/h/it'\''s/config.yaml' && echo yes || echo no)");
    EXPECT_EQ(value_of_output("  v a \n"), "v a");
    EXPECT_EQ(value_of_output(" \n\t"), std::nullopt);
    EXPECT_EQ(value_of_output("a\nb\n"), "a\nb");
    EXPECT_TRUE(answered_yes(std::string("yes\n")));
    EXPECT_FALSE(answered_yes(std::string("no\n")));
    EXPECT_FALSE(answered_yes(std::string("yes yes")));
    EXPECT_FALSE(answered_yes(fail("yes")));
}

TEST(DiagnosticsConsole, ScriptArgumentsAndMarker) {
    EXPECT_EQ(console_script("echo 'it''s' \"$HOME\""),
              "source ~/.orvane/orvane-agent/.venv/bin/activate\necho 'it''s' \"$HOME\"\nexec bash");
    EXPECT_EQ(console_arguments("Ubuntu"),
              (std::vector<std::string>{"/C", "start", "cmd", "/K", "wsl -d Ubuntu bash /tmp/orvane_cmd.sh"}));
    EXPECT_EQ(here_document_marker("a\nEOFx\n"), "EOF");
    EXPECT_EQ(here_document_marker("a\nEOF\nEOF_1\nb"), "EOF_2");
}

TEST(DoctorVerdicts, EachCheckFromItsProbes) {
    const auto json = [](const DoctorCheck& c) { return to_json(c).dump(); };
    EXPECT_EQ(json(wsl_check(true)), R"({"name":"WSL","status":"ok","message":"WSL 已安装"})");
    EXPECT_EQ(json(wsl_check(false)), R"({"name":"WSL","status":"error","message":"WSL 未安装，请先安装 WSL2"})");
    EXPECT_EQ(json(python_check("3.12.3")), R"({"name":"Python","status":"ok","message":"Python 版本: 3.12.3"})");
    EXPECT_EQ(json(python_check(std::nullopt)), R"({"name":"Python","status":"warning","message":"Python 未安装"})");

    const std::tuple<bool, Result<std::string>, const char*, const char*> agent[] = {
        {true, std::string("orvane 1.2.3\n"), "ok", "Orvane 版本: orvane 1.2.3"},
        {true, fail("not found"), "ok", "Orvane 未安装"},
        {false, std::string(" \n"), "error", "Orvane 未安装"},
        {false, std::string("v9"), "error", "Orvane 版本: v9"},
    };
    for (const auto& [installed, run, status, message] : agent) {
        const auto c = agent_check(installed, run);
        EXPECT_EQ(c.status, status);
        EXPECT_EQ(c.message, message);
    }

    EXPECT_EQ(config_file_check(std::string("yes\n")).status, "ok");
    EXPECT_EQ(config_file_check(std::string("no\n")).message, "config.yaml 不存在");
    EXPECT_EQ(config_file_check(fail("x")).status, "warning");

    const Result<std::string> yes = std::string("yes\n"), no = std::string("no\n");
    EXPECT_EQ(json(api_key_check(yes, yes)), R"({"name":"API Key","status":"ok","message":"已配置 API Key"})");
    EXPECT_EQ(json(api_key_check(yes, no)), R"({"name":"API Key","status":"warning","message":"未配置 API Key"})");
    EXPECT_EQ(api_key_check(no, std::nullopt).status, "warning");
    EXPECT_EQ(api_key_check(yes, std::nullopt).status, "warning");
    EXPECT_EQ(api_key_check(yes, fail("x")).status, "warning");
}
