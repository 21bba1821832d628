// Saves killed at random moments: the back end's child processes (the bash lines that read
// and write the agent's files) get SIGKILL at a random point of a save, a few hundred times.
// Every file must then be whole, as it was before the save or as the save leaves it, keep
// its mode, and a later save must work.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "support/testbed.hpp"
#include "utils/quote.hpp"

using namespace orvane_test;
using orvane_manager::Json;
using orvane_manager::utils::quote::bash_word;

extern const char* orvane_test_invoke_tool;

namespace {

// 75 per save, 300 in all; ORVANE_KILLS_PER_SAVE sets another number (a longer run).
int kills_per_save() {
    const char* n = std::getenv("ORVANE_KILLS_PER_SAVE");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 75;
}

struct Save {
    std::string command;
    Json args;
    std::vector<std::string> files;  // in the agent home
};

// One line per file: its content's digest (the store's time stamp left out) and its mode.
std::string digest_script(const std::vector<std::string>& files) {
    std::string s = "digest() { for f in";
    for (const auto& f : files) s += " " + bash_word(f);
    s += "; do p=\"$home/$f\"; if [ -e \"$p\" ]; then printf '%s:%s ' \"$(sed '/\"lastTouchedAt\"/d' \"$p\" | md5sum | "
         "cut -c1-32)\" \"$(stat -c %a \"$p\")\"; else printf 'missing '; fi; done; echo; }\n";
    return s;
}

struct Outcome {
    std::map<std::string, int> states;  // "before", "after", "between" per file
    int kills = 0;                      // runs in which a child was killed
    int later_saves_ok = 0;
    int runs = 0;
};

class KilledSaves : public ::testing::Test {
protected:
    Testbed tb{"installed"};
    std::filesystem::path home() const { return tb.distro_home() / ".orvane"; }

    void SetUp() override {
        // A store with a primary model, so that a provider save also syncs config.yaml and .env.
        ASSERT_TRUE(
            tb.invoke(
                  "save_provider",
                  R"({"providerName":"anthropic","baseUrl":"https://a.test","apiKey":"sk-ant-0123456789","apiType":"anthropic-messages","models":[{"id":"m","name":"M","input":[]}]})")
                .ok);
        ASSERT_TRUE(tb.invoke("set_primary_model", R"({"modelId":"anthropic/m"})").ok);
        ASSERT_TRUE(tb.invoke("save_env_value", R"({"key":"DISCORD_BOT_TOKEN","value":"old-token"})").ok);
    }

    // Digests of the files as they are now.
    std::string digest(const Save& save) {
        return tb.bash("home=" + bash_word(home().string()) + "\n" + digest_script(save.files) + "digest");
    }

    Outcome run(const Save& save, const std::vector<std::string>& also_allowed = {}) {
        const auto keep = tb.state() / "before";
        std::filesystem::create_directories(keep);
        for (const auto& f : save.files)
            std::filesystem::copy(home() / f, keep / f, std::filesystem::copy_options::overwrite_existing);
        const auto restore = "for f in " + [&] {
            std::string names;
            for (const auto& f : save.files) names += bash_word(f) + " ";
            return names;
        }() + "; do cp -p \"$keep/$f\" \"$home/$f\"; done";
        const auto before = digest(save);

        // One save left alone gives the state after, and how long a save takes.
        const auto started = std::chrono::steady_clock::now();
        const auto done = tb.invoke(save.command, save.args.dump());
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        EXPECT_TRUE(answered(done));
        const auto after = digest(save);
        const int window_ms = std::max<int>(20, static_cast<int>(took.count() * 13 / 10));

        const auto tool = bash_word((bin_dir() / orvane_test_invoke_tool).string());
        const auto args = bash_word(save.args.dump());
        std::ostringstream script;
        script
            << "home=" << bash_word(home().string()) << " keep=" << bash_word(keep.string()) << "\n"
            << digest_script(save.files)
            << "kill_tree() { local c; kill -STOP \"$1\" 2>/dev/null; for c in $(pgrep -P \"$1\"); do kill_tree \"$c\"; "
               "done; kill -KILL \"$1\" 2>/dev/null; }\n"
            << "for i in $(seq " << kills_per_save() << "); do\n"
            << "  " << restore << "\n"
            << "  " << tool << " " << bash_word(save.command) << " " << args << " >/dev/null 2>&1 & inv=$!\n"
            << "  ms=$((RANDOM % " << window_ms << ")); sleep \"$((ms / 1000)).$(printf '%03d' $((ms % 1000)))\"\n"
            << "  killed=0; for c in $(pgrep -P $inv); do kill_tree \"$c\"; killed=1; done\n"
            << "  wait $inv\n"
            << "  echo \"K $killed $(digest)\"\n"
            << "  " << tool << " " << bash_word(save.command) << " " << args << " >/dev/null 2>&1; code=$?\n"
            << "  echo \"L $code $(digest)\"\n"
            << "done\n";
        const auto out = tb.bash(script.str());

        const auto fields = [](const std::string& line) {
            std::vector<std::string> f;
            std::istringstream in(line);
            for (std::string w; in >> w;) f.push_back(w);
            return f;
        };
        const auto before_f = fields(before), after_f = fields(after);
        Outcome o;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const auto f = fields(line);
            if (f.size() != save.files.size() + 2) {
                ADD_FAILURE() << "unexpected line: " << line;
                continue;
            }
            if (f[0] == "K") {
                ++o.runs;
                o.kills += f[1] == "1";
                for (std::size_t i = 0; i < save.files.size(); ++i) {
                    const auto& d = f[i + 2];
                    const bool allowed_between = std::find(also_allowed.begin(), also_allowed.end(),
                                                           save.files[i] + "=" + d) != also_allowed.end();
                    const auto state = d == before_f[i]  ? "before"
                                       : d == after_f[i] ? "after"
                                       : allowed_between ? "between"
                                                         : "";
                    EXPECT_NE(std::string(state), "")
                        << save.command << ": " << save.files[i] << " is neither as before (" << before_f[i]
                        << ") nor as after (" << after_f[i] << "): " << d;
                    ++o.states[save.files[i] + " " + state];
                }
            } else {
                EXPECT_EQ(f[1], "0") << save.command << ": the save after a killed one failed";
                o.later_saves_ok += f[1] == "0";
                for (std::size_t i = 0; i < save.files.size(); ++i)
                    EXPECT_EQ(f[i + 2], after_f[i]) << save.command << ": " << save.files[i] << " after a later save";
            }
        }
        EXPECT_EQ(o.runs, kills_per_save());
        std::string summary = save.command + ": " + std::to_string(o.runs) + " runs, " + std::to_string(o.kills) +
                              " with a child killed, " + std::to_string(o.later_saves_ok) + " later saves ok;";
        for (const auto& [k, n] : o.states) summary += " " + k + "=" + std::to_string(n);
        int leftovers = 0;
        for (const auto& entry : std::filesystem::directory_iterator(home())) {
            const auto name = entry.path().filename().string();  // ours ".NAME.XXXXXX", sed's "sedXXXXXX"
            leftovers += (name.starts_with(".") && name != ".env") || name.starts_with("sed");
        }
        summary += "; temporary files left by kills: " + std::to_string(leftovers);
        std::printf("%s\n", summary.c_str());
        RecordProperty(save.command, summary);
        return o;
    }
};

}  // namespace

TEST_F(KilledSaves, SaveConfig) {
    const auto o = run({"save_config",
                        {{"config", {{"model", {{"default", "m2"}}}, {"mcp_servers", {{"x", {{"command", "npx"}}}}}}}},
                        {"config.yaml"}});
    EXPECT_GT(o.kills, 0);
}

TEST_F(KilledSaves, SaveEnvValue) {
    const auto o = run({"save_env_value", {{"key", "DISCORD_BOT_TOKEN"}, {"value", "new-token-0042"}}, {".env"}});
    EXPECT_GT(o.kills, 0);
}

TEST_F(KilledSaves, SaveProviderWithItsSync) {
    const auto o = run(
        {"save_provider",
         Json::parse(
             R"({"providerName":"anthropic","baseUrl":"https://b.test","apiKey":"sk-ant-new-0042","apiType":"anthropic-messages","models":[{"id":"m","name":"M2","input":[]}]})"),
         {"orvane.json", "config.yaml", ".env"}});
    EXPECT_GT(o.kills, 0);
}

TEST_F(KilledSaves, SaveChannelConfig) {
    // Two settings, one line each: between them the first is new and the second old.
    const Save save{"save_channel_config",
                    {{"config", {{"platform", "telegram"}, {"bot_token", "123:new"}, {"allowed_users", "4242"}}}},
                    {".env"}};
    ASSERT_TRUE(tb.invoke("save_env_value", R"({"key":"TELEGRAM_BOT_TOKEN","value":"123:old"})").ok);
    ASSERT_TRUE(tb.invoke("save_env_value", R"({"key":"TELEGRAM_ALLOWED_USERS","value":"1"})").ok);
    const auto original = read_file(home() / ".env");
    ASSERT_TRUE(tb.invoke("save_env_value", R"({"key":"TELEGRAM_BOT_TOKEN","value":"123:new"})").ok);
    const auto between = ".env=" + digest(save).substr(0, digest(save).find(' '));
    write_file(home() / ".env", original);
    std::filesystem::permissions(home() / ".env",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto o = run(save, {between});
    EXPECT_GT(o.kills, 0);
}
