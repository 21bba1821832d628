#pragma once
// Fixtures of the hostile-value suite: a distribution whose agent home exists, calls with JSON
// arguments, the platforms' fields, and the check that no value ran as a command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/hostile_values.hpp"
#include "support/testbed.hpp"

namespace hostile_test {

using orvane_manager::Json;
using orvane_test::Invocation;
using orvane_test::kHostileMark;
using orvane_test::kHostileValues;
using orvane_test::Testbed;

struct Distribution {
    explicit Distribution(const std::string& scenario = "fresh") : tb(scenario) {
        orvane_test::write_file(agent_home() / ".env", initial_env);
    }
    Testbed tb;
    const std::string initial_env = "# hostile values\n";

    // Names the folder (in the distribution's folder) of its user's home from the next call on.
    void use_home_folder(const std::string& name) { tb.env["ORVANE_TESTBED_HOME_NAME"] = name; }
    std::filesystem::path home() const {
        const auto it = tb.env.find("ORVANE_TESTBED_HOME_NAME");
        return it == tb.env.end() ? tb.distro_home() : tb.state() / "distros/Ubuntu" / it->second;
    }
    std::filesystem::path agent_home() const { return home() / ".orvane"; }
    std::string file(const std::string& name) const { return orvane_test::read_file(agent_home() / name); }
    std::string env() const { return file(".env"); }

    Invocation call(const std::string& command, const Json& args = Json::object()) const {
        return tb.invoke(command, args.dump());
    }

    // A value that ran would have left its mark somewhere in the testbed.
    void expect_nothing_ran() const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tb.state()))
            EXPECT_NE(entry.path().filename(), kHostileMark) << "a value ran as a command: " << entry.path();
    }
};

// One platform's record with each of its fields set to `v`: the lines that must be written and
// the record that must be read back.
struct ChannelCase {
    Json sent, read;
    std::vector<std::string> lines;
};

inline ChannelCase channel_case(const std::string& platform, const std::string& v) {
    const Json all_fields = {
        {"platform", platform},
        {"bot_token", v},
        {"api_key", v},
        {"api_secret", v},
        {"app_id", v},
        {"home_channel", v},
        {"base_url", v},
        {"allowed_users", v},
        {"additional_config", {{"address", v}, {"imap_host", v}, {"smtp_host", v}, {"domain", v}}}};
    Json read = {{"platform", platform},  {"bot_token", nullptr},     {"api_key", nullptr},
                 {"api_secret", nullptr}, {"app_id", nullptr},        {"home_channel", nullptr},
                 {"base_url", nullptr},   {"allowed_users", nullptr}, {"additional_config", nullptr}};
    std::vector<std::string> lines;
    const auto field = [&](const char* name, const char* key) {
        read[name] = v;
        lines.push_back(std::string(key) + "=" + v);
    };
    const auto members = [&](std::vector<std::pair<const char*, const char*>> list) {
        read["additional_config"] = Json::object();
        for (const auto& [member, key] : list) {
            read["additional_config"][member] = v;
            lines.push_back(std::string(key) + "=" + v);
        }
    };
    if (platform == "telegram")
        field("bot_token", "TELEGRAM_BOT_TOKEN"), field("allowed_users", "TELEGRAM_ALLOWED_USERS");
    if (platform == "discord") field("bot_token", "DISCORD_BOT_TOKEN");
    if (platform == "slack") field("bot_token", "SLACK_BOT_TOKEN");
    if (platform == "whatsapp") lines.push_back("WHATSAPP_ENABLED=true");
    if (platform == "signal") field("app_id", "SIGNAL_ACCOUNT"), field("base_url", "SIGNAL_HTTP_URL");
    if (platform == "email") {
        field("api_secret", "EMAIL_PASSWORD");
        members({{"address", "EMAIL_ADDRESS"}, {"imap_host", "EMAIL_IMAP_HOST"}, {"smtp_host", "EMAIL_SMTP_HOST"}});
    }
    if (platform == "weixin") field("bot_token", "WEIXIN_TOKEN"), field("app_id", "WEIXIN_ACCOUNT_ID");
    if (platform == "feishu") {
        field("app_id", "FEISHU_APP_ID"), field("api_secret", "FEISHU_APP_SECRET");
        members({{"domain", "FEISHU_DOMAIN"}});
    }
    if (platform == "dingtalk") field("app_id", "DINGTALK_APP_KEY"), field("api_secret", "DINGTALK_APP_SECRET");
    if (platform == "wecom") field("app_id", "WECOM_BOT_ID"), field("api_secret", "WECOM_SECRET");
    return {all_fields, read, lines};
}

}  // namespace hostile_test
