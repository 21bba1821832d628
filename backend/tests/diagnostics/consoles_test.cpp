// The console commands against the testbed: the start script in the distribution's /tmp, the
// console the cmd stand-in records, and the script really running in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "diagnostics/fixtures.hpp"

using namespace diagnostics_test;

namespace {

constexpr const char* kConsole = "cmd /K wsl -d Ubuntu bash /tmp/orvane_cmd.sh\n";

constexpr const char* kScript = "/tmp/orvane_cmd.sh";

std::string script() { return orvane_test::read_file(kScript); }

std::string script_for(const std::string& command) {
    return "source ~/.orvane/orvane-agent/.venv/bin/activate\n" + command + "\nexec bash\n";
}

}  // namespace

TEST(Consoles, SetupCommandRunsExactlyAsGiven) {
    Agent agent;
    // Quotes of both kinds, a backslash, a variable and a line that would end a here-document.
    const std::string command =
        "printf '%s|%s|%s\\n' \"it's\" 'a\\b' \"$VIRTUAL_ENV\" > ~/console-ran; : '\nEOF\n'; echo done >> ~/console-ran";
    const auto r = agent.call("run_gateway_setup_command", {{"command", command}});
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "已在终端中执行: " + command);
    EXPECT_EQ(script(), script_for(command));
    EXPECT_TRUE(eventually([&] { return agent.consoles() == kConsole; })) << agent.consoles();

    const auto ran = agent.tb.distro_home() / "console-ran";
    ASSERT_TRUE(eventually([&] { return orvane_test::read_file(ran).ends_with("done\n"); })) << agent.console_output();
    EXPECT_EQ(orvane_test::read_file(ran),
              "it's|a\\b|" + (agent.tb.distro_home() / ".orvane/orvane-agent/.venv").string() + "\ndone\n");
    const auto log = agent.log();
    EXPECT_NE(log.find("[Gateway] 运行设置命令: " + command), std::string::npos);
    EXPECT_NE(log.find("[终端] 已打开 WSL 终端运行: " + command), std::string::npos);
}

TEST(Consoles, LoginAndTerminalRunTheAgentInsideItsEnvironment) {
    Agent agent;  // the agent is not on the shell's search path: only the activation finds it
    const auto login = agent.call("start_channel_login", {{"platform", "whatsapp"}});
    ASSERT_TRUE(answered(login));
    EXPECT_EQ(login.value, "已在终端中打开 whatsapp 配置，请在终端中完成设置");
    EXPECT_EQ(script(), script_for("orvane whatsapp"));
    ASSERT_TRUE(eventually([&] { return agent.console_output().find("Pairing cancelled.") != std::string::npos; }))
        << agent.console_output();

    const auto terminal = agent.call("open_orvane_terminal");
    ASSERT_TRUE(answered(terminal));
    EXPECT_EQ(terminal.value, "已打开 Orvane 终端");
    EXPECT_EQ(script(), script_for("orvane"));
    EXPECT_TRUE(eventually([&] { return agent.consoles() == std::string(kConsole) + kConsole; })) << agent.consoles();
    ASSERT_TRUE(eventually([&] { return agent.console_output().find("Bye.") != std::string::npos; }))
        << agent.console_output();

    const auto telegram = agent.call("start_channel_login", {{"platform", "telegram"}});
    ASSERT_TRUE(answered(telegram));
    EXPECT_EQ(script(), script_for("orvane gateway setup telegram"));
    ASSERT_TRUE(eventually([&] {
        return agent.console_output().find("Saved 0 settings for telegram") != std::string::npos;
    })) << agent.console_output();
    const auto log = agent.log();
    EXPECT_NE(log.find("[诊断] 启动平台登录: whatsapp"), std::string::npos);
    EXPECT_NE(log.find("[终端] 打开 Orvane 终端"), std::string::npos);
    EXPECT_NE(log.find("[终端] 已打开 WSL 终端运行: orvane gateway setup telegram"), std::string::npos);
}

// Any process of the distribution can put a link at the script's fixed path in /tmp: the
// write replaces the link and never touches, or creates, the file it names. A command too long
// for one command line is written in pieces, which must replace the link as well.
TEST(Consoles, ALinkAtTheScriptPathIsReplacedNotWrittenThrough) {
    Agent agent;
    const auto bashrc = agent.tb.distro_home() / ".bashrc";
    const auto missing = agent.tb.distro_home() / ".profile";
    orvane_test::write_file(bashrc, "# the user's own\n");
    const std::string long_command = ": '" + std::string(40000, 'x') + "'";
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {bashrc, "orvane"}, {missing, "orvane"}, {bashrc, long_command}, {missing, long_command}};
    for (const auto& [target, command] : cases) {
        SCOPED_TRACE(target.string() + " " + command.substr(0, 10));
        std::filesystem::remove(kScript);
        std::filesystem::create_symlink(target, kScript);
        const auto r = agent.call("run_gateway_setup_command", {{"command", command}});
        ASSERT_TRUE(answered(r));
        EXPECT_FALSE(std::filesystem::is_symlink(kScript));
        // Compared without printing: a staged script is 40,000 characters long.
        EXPECT_TRUE(script() == script_for(command));
        EXPECT_TRUE(orvane_test::read_file(bashrc) == "# the user's own\n") << "the linked file was written";
        EXPECT_FALSE(std::filesystem::exists(missing)) << "the linked file was made";
    }
}

TEST(Consoles, FailuresToWriteOrStartOpenNothing) {
    // No distribution listed: the console names "Ubuntu", which is not there, so the script
    // cannot be written and no console is opened on an earlier script.
    Agent none("no-distro");
    const auto unwritten = none.call("run_gateway_setup_command", {{"command", "true"}});
    ASSERT_FALSE(unwritten.ok);
    EXPECT_TRUE(unwritten.error.starts_with("无法打开终端: ")) << unwritten.error;
    EXPECT_NE(none.log().find("(distro: Some(\"Ubuntu\"))"), std::string::npos);
    EXPECT_EQ(none.log().find("[终端] 已打开"), std::string::npos);
    EXPECT_EQ(none.consoles(), "");

    // No cmd to start the console with (the distribution list then reads empty as well).
    Agent agent;
    std::filesystem::remove(agent.tb.state() / "bin/cmd");
    const auto unstarted = agent.call("open_orvane_terminal");
    ASSERT_FALSE(unstarted.ok);
    EXPECT_EQ(unstarted.error, "无法打开终端: No such file or directory (os error 2)");
    EXPECT_EQ(script(), script_for("orvane"));
    EXPECT_EQ(agent.log().find("[终端] 已打开"), std::string::npos);
}
