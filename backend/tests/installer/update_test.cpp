// check_orvane_update against the testbed's loopback release answer, and update_orvane pulling
// a new commit of the published repository and reinstalling it.
#include <gtest/gtest.h>

#include "installer/fixtures.hpp"
#include "utils/quote.hpp"

extern const char* orvane_test_invoke_tool;

using orvane_manager::Json;
using orvane_manager::utils::quote::bash_word;
using orvane_test::Testbed;
using namespace installer_test;

namespace {

void start_release(const Testbed& tb, const std::string& tag) {
    int code = 0;
    const auto out = tb.bash("\"$ORVANE_TESTBED_ROOT/release/start\" " + orvane_manager::Json(tag).dump(), &code);
    ASSERT_EQ(code, 0) << out;
}

// Publishes a new version of the agent: a commit on the published repository's branch.
void publish_version(const Testbed& tb, const std::string& version) {
    int code = 0;
    const auto out = tb.bash(
        "set -e; work=\"$ORVANE_TESTBED/publisher\"; git clone -q \"$ORVANE_TESTBED/published/orvane-agent.git\" \"$work\"; "
        "cd \"$work\"; sed -i 's/^version = .*/version = \"" +
            version +
            "\"/' pyproject.toml; "
            "sed -i 's/^__version__ = .*/__version__ = \"" +
            version +
            "\"/' orvane/__init__.py; "
            "git -c user.name=Publisher -c user.email=publisher@orvane.invalid commit -qam 'Orvane Agent v" +
            version +
            "'; "
            "git push -q origin HEAD",
        &code);
    ASSERT_EQ(code, 0) << out;
}

}  // namespace

TEST(CheckOrvaneUpdate, AgentNotOnTheSearchPath) {
    Testbed tb("installed");  // the agent only in its virtual environment
    start_release(tb, "v0.5.0");
    const auto r = tb.invoke("check_orvane_update");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(answer_keys(r),
              (std::vector<std::string>{"update_available", "current_version", "latest_version", "error"}));
    EXPECT_EQ(r.value, Json({{"update_available", false},
                             {"current_version", nullptr},
                             {"latest_version", nullptr},
                             {"error", "Orvane 未安装"}}));
    EXPECT_FALSE(logged(tb, "curl")) << "asked for the release without an installed agent";
    EXPECT_TRUE(logged(tb, "[更新] 检查 Orvane 更新"));
}

TEST(CheckOrvaneUpdate, OffersOnlyAnotherVersion) {
    Testbed tb("installed");
    put_agent_on_path(tb);

    // No release answer (nothing listens at the address): no latest version, nothing offered.
    auto r = tb.invoke("check_orvane_update");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, Json({{"update_available", false},
                             {"current_version", "Orvane Agent v0.4.2"},
                             {"latest_version", nullptr},
                             {"error", nullptr}}));

    const struct {
        const char* tag;
        bool available;
    } cases[] = {{"v0.4.2", false}, {"0.4.2", false}, {"v0.5.0", true}};
    for (const auto& c : cases) {
        start_release(tb, c.tag);
        r = tb.invoke("check_orvane_update");
        ASSERT_TRUE(answered(r));
        EXPECT_EQ(r.value, Json({{"update_available", c.available},
                                 {"current_version", "Orvane Agent v0.4.2"},
                                 {"latest_version", c.tag},
                                 {"error", nullptr}}))
            << c.tag;
    }
}

// A release host that takes the connection and never answers (a stalled or filtered connection):
// the fetch ends at its own bound and the check answers as for any failed fetch. The host and
// the call share a network namespace of their own; the wait is bounded well past the fetch's.
TEST(CheckOrvaneUpdate, StalledReleaseHostEndsAsAFailedFetch) {
    Testbed tb("installed");
    put_agent_on_path(tb);
    const auto tool = bash_word((orvane_test::bin_dir() / orvane_test_invoke_tool).string());
    const auto script =
        "ip link set lo up; \"$ORVANE_TESTBED_ROOT/release/start\" --stall || exit; "
        ". \"$ORVANE_TESTBED_ROOT/settings.sh\"; timeout 90 " +
        tool + " check_orvane_update 2>/dev/null";
    int code = 0;
    const auto out = tb.bash("unshare -n bash -c " + bash_word(script), &code);
    ASSERT_EQ(code, 0) << "no answer: " << out;
    EXPECT_EQ(Json::parse(out), Json({{"ok",
                                       {{"update_available", false},
                                        {"current_version", "Orvane Agent v0.4.2"},
                                        {"latest_version", nullptr},
                                        {"error", nullptr}}}}));
    EXPECT_EQ(orvane_test::read_file(tb.state() / "release/stalled.log"),
              "/repos/orvane/orvane-agent/releases/latest\n")
        << "the request never reached the stalled host";
}

TEST(UpdateOrvane, PullsAndReinstalls) {
    Testbed tb("installed");
    put_agent_on_path(tb);
    publish_version(tb, "0.4.3");
    const auto r = tb.invoke("update_orvane");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["success"], true) << r.value.dump();
    EXPECT_EQ(r.value["error"], nullptr);
    const std::string message = r.value["message"];
    EXPECT_TRUE(message.starts_with("Orvane Agent 更新成功！停止服务...\n")) << message;
    EXPECT_NE(message.find("Orvane Agent v0.4.3\n"), std::string::npos) << message;
    EXPECT_TRUE(message.ends_with("Orvane Agent 已更新!\n")) << message;
    // The environment's installed package is the new version.
    EXPECT_EQ(
        tb.bash(
            "wsl -d Ubuntu -- bash -c '~/.orvane/orvane-agent/.venv/bin/pip show orvane-agent 2>/dev/null | grep ^Version'"),
        "Version: 0.4.3\n");

    start_release(tb, "v0.4.3");
    const auto check = tb.invoke("check_orvane_update");
    ASSERT_TRUE(answered(check));
    EXPECT_EQ(check.value["update_available"], false);
}

// The repository's host takes the connection and never answers: the pull ends at its own bound
// and the update is a failure, not a call that holds its worker for good. The host and the call
// share a network namespace of their own; the wait is bounded well past the pull's.
TEST(UpdateOrvane, StalledRepositoryHostEndsAsAFailure) {
    Testbed tb("installed");
    put_agent_on_path(tb);
    const auto checkout = bash_word((tb.distro_home() / ".orvane/orvane-agent").string());
    const auto tool = bash_word((orvane_test::bin_dir() / orvane_test_invoke_tool).string());
    const auto script =
        "ip link set lo up; \"$ORVANE_TESTBED_ROOT/release/start\" --stall || exit; "
        "git -C " +
        checkout +
        " remote set-url origin \"http://127.0.0.1:$(cat \"$ORVANE_TESTBED/release/port\")/orvane-agent.git\" || exit; "
        "timeout 90 " +
        tool + " update_orvane 2>/dev/null";
    int code = 0;
    const auto out = tb.bash("unshare -n bash -c " + bash_word(script), &code);
    ASSERT_EQ(code, 0) << "no answer: " << out;
    const auto r = Json::parse(out)["ok"];
    EXPECT_EQ(r["success"], false) << r;
    EXPECT_EQ(r["message"], "更新失败") << r;
    EXPECT_NE(orvane_test::read_file(tb.state() / "release/stalled.log").find("/orvane-agent.git/info/refs"),
              std::string::npos)
        << "the request never reached the stalled host";
}

TEST(UpdateOrvane, FailingStepIsAFailureRecord) {
    Testbed tb("installed");  // "orvane --version" finds no agent on the search path
    const auto r = tb.invoke("update_orvane");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["success"], false);
    EXPECT_EQ(r.value["message"], "更新失败");
    EXPECT_NE(r.value["error"].get<std::string>().find("orvane: command not found"), std::string::npos)
        << r.value["error"];
}
