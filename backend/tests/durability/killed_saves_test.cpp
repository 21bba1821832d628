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
#include <algorithm>
#include <string_view>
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

// A file's state: its mode and content (the store's time stamp lines left out, every other
// byte kept), or "missing". Read here, not by helper programs: a run compares hundreds.
std::string file_state(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) return "missing";
    const auto content = read_file(path);
    std::string kept;
    for (std::size_t at = 0; at < content.size();) {
        const auto end = std::min(content.find('\n', at), content.size() - 1) + 1;
        const auto line = std::string_view(content).substr(at, end - at);
        if (line.find("\"lastTouchedAt\"") == std::string_view::npos) kept += line;
        at = end;
    }
    const auto mode = static_cast<unsigned>(status.permissions()) & 0777u;
    return std::to_string(mode >> 6) + std::to_string((mode >> 3) & 7) + std::to_string(mode & 7) + ":" + kept;
}

struct Outcome {
    std::map<std::string, int> states;  // "before", "after", "between" per file
    int kills = 0;                      // runs in which a child was killed
    int later_saves_ok = 0;
    int runs = 0;
};

}  // namespace

// Outside the anonymous namespace: the tests derive from it.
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

    std::vector<std::string> states(const Save& save) const {
        std::vector<std::string> s;
        for (const auto& f : save.files) s.push_back(file_state(home() / f));
        return s;
    }

    // `also_allowed`: per file, a state between before and after that the save may leave.
    Outcome run(const Save& save, const std::map<std::string, std::string>& also_allowed = {}) {
        const auto keep = tb.state() / "before";
        std::filesystem::create_directories(keep);
        for (const auto& f : save.files)
            std::filesystem::copy(home() / f, keep / f, std::filesystem::copy_options::overwrite_existing);
        const auto restore = [&] {
            for (const auto& f : save.files) {
                std::filesystem::copy(keep / f, home() / f, std::filesystem::copy_options::overwrite_existing);
                std::filesystem::permissions(home() / f, std::filesystem::status(keep / f).permissions());
            }
        };
        const auto before = states(save);

        // One save left alone gives the state after, and how long a save takes.
        const auto started = std::chrono::steady_clock::now();
        const auto done = tb.invoke(save.command, save.args.dump());
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        EXPECT_TRUE(answered(done));
        const auto after = states(save);
        const int window_ms = std::max<int>(20, static_cast<int>(took.count() * 13 / 10));

        // One save, its children killed (stopped first, so none starts another) at a random moment
        // within the time a save takes; prints 1 when a child was there to kill.
        const auto tool = bash_word((bin_dir() / orvane_test_invoke_tool).string());
        std::ostringstream script;
        script << "kill_tree() { local c; kill -STOP \"$1\" 2>/dev/null; for c in $(pgrep -P \"$1\"); do kill_tree "
                  "\"$c\"; done; kill -KILL \"$1\" 2>/dev/null; }\n"
               << tool << " " << bash_word(save.command) << " " << bash_word(save.args.dump())
               << " >/dev/null 2>&1 & inv=$!\n"
               << "ms=$((RANDOM % " << window_ms << ")); sleep \"$((ms / 1000)).$(printf '%03d' $((ms % 1000)))\"\n"
               << "killed=0; for c in $(pgrep -P $inv); do kill_tree \"$c\"; killed=1; done\n"
               << "wait $inv\n"
               << "echo \"$killed\"\n";

        Outcome o;
        for (int i = 0; i < kills_per_save(); ++i) {
            restore();
            const auto killed = tb.bash(script.str());
            ++o.runs;
            o.kills += killed == "1\n";
            const auto now = states(save);
            for (std::size_t f = 0; f < save.files.size(); ++f) {
                const auto allowed = also_allowed.find(save.files[f]);
                const bool between = allowed != also_allowed.end() && allowed->second == now[f];
                const auto state = now[f] == before[f]  ? "before"
                                   : now[f] == after[f] ? "after"
                                   : between            ? "between"
                                                        : "";
                EXPECT_NE(std::string(state), "")
                    << save.command << ": " << save.files[f] << " is neither as before nor as after:\n"
                    << now[f] << "\nbefore:\n"
                    << before[f] << "\nafter:\n"
                    << after[f];
                ++o.states[save.files[f] + " " + state];
            }
            const auto later = tb.invoke(save.command, save.args.dump());
            EXPECT_TRUE(answered(later)) << save.command << ": the save after a killed one failed";
            o.later_saves_ok += later.ok;
            EXPECT_EQ(states(save), after) << save.command << ": the files after a later save";
        }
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
    const auto between = file_state(home() / ".env");
    write_file(home() / ".env", original);
    std::filesystem::permissions(home() / ".env",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto o = run(save, {{".env", between}});
    EXPECT_GT(o.kills, 0);
}
