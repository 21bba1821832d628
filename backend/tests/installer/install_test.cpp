// install_orvane, init_orvane_config, setup_orvane_env and uninstall_orvane through the
// dispatcher: a real clone of the stand-in agent's published repository, a real virtual
// environment and an offline package installation inside the testbed's distribution.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/installer/templates.hpp"
#include "installer/fixtures.hpp"

using orvane_manager::Json;
using orvane_test::read_file;
using orvane_test::Testbed;
using orvane_test::write_file;
using namespace installer_test;
namespace fs = std::filesystem;
namespace installer = orvane_manager::commands::installer;

namespace {

void expect_success(const orvane_test::Invocation& r, const std::string& message) {
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, Json({{"success", true}, {"message", message}, {"error", nullptr}})) << r.value.dump();
}

const char* const kInstalled = "Orvane Agent 安装成功！请在 WSL 中运行 'python -m orvane' 验证";

}  // namespace

TEST(InstallSequence, FromNoWslToReady) {
    Testbed tb("no-wsl");
    tb.env["ORVANE_TESTBED_ELEVATED"] = "1";
    auto r = tb.invoke("install_wsl");
    ASSERT_TRUE(r.ok && r.value["success"] == true) << r.raw;
    r = tb.invoke("install_ubuntu_distro");
    ASSERT_TRUE(r.ok && r.value["success"] == true) << r.raw;
    first_start(tb);

    expect_success(tb.invoke("install_orvane"), kInstalled);
    for (const char* step : {"[安装] 安装 Orvane Agent", "[安装] 克隆 Orvane Agent 仓库...", "[安装] 克隆成功",
                             "[安装] 创建虚拟环境...", "[安装] 安装 Python 依赖...", "[安装] 安装成功"})
        EXPECT_TRUE(logged(tb, step)) << step;
    const auto agent = tb.distro_home() / ".orvane";
    int code = 0;
    const auto head =
        tb.bash("git -C " + (agent / "orvane-agent").string() + " rev-parse --is-inside-work-tree", &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(head, "true\n");
    EXPECT_TRUE(fs::exists(agent / "orvane-agent/.venv/bin/orvane"));

    expect_success(tb.invoke("init_orvane_config"), "Orvane 配置初始化成功");
    EXPECT_EQ(read_file(agent / "config.yaml"), installer::kConfigTemplate);
    EXPECT_EQ(read_file(agent / ".env"), installer::kEnvTemplate);
    EXPECT_EQ(fs::status(agent / ".env").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(agent).permissions() & fs::perms::all, fs::perms::owner_all);
    for (const char* folder : {"logs", "memories", "skills", "sessions", "cron"})
        EXPECT_TRUE(fs::is_directory(agent / folder)) << folder;

    r = tb.invoke("check_environment");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["orvane_installed"], true);
    EXPECT_EQ(r.value["orvane_version"], "v0.4.2");
    EXPECT_EQ(r.value["config_dir_exists"], true);
    EXPECT_EQ(r.value["model_configured"], true);
    EXPECT_EQ(r.value["api_key_configured"], false);
    EXPECT_EQ(r.value["ready"], true);
}

TEST(InstallOrvane, AlreadyInstalledAnswersAtOnce) {
    Testbed tb("installed");
    expect_success(tb.invoke("install_orvane"), "Orvane Agent 已安装");
    EXPECT_FALSE(logged(tb, "[安装] 克隆 Orvane Agent 仓库..."));
}

TEST(InstallOrvane, IncompleteCheckoutSkipsTheCloneAndFailsItsVerification) {
    Testbed tb("fresh");
    fs::create_directories(tb.distro_home() / ".orvane/orvane-agent");
    const auto r = tb.invoke("install_orvane");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, Json({{"success", false},
                             {"message", "安装可能有问题，请查看上方手动安装步骤"},
                             {"error", "验证失败，请手动检查"}}));
    EXPECT_FALSE(fs::exists(tb.distro_home() / ".orvane/orvane-agent/.git")) << "cloned over the folder";
    EXPECT_TRUE(fs::exists(tb.distro_home() / ".orvane/orvane-agent/.venv/bin/python"));
}

TEST(InstallOrvane, FailedCloneStopsBeforeTheEnvironment) {
    Testbed tb("fresh");
    // A published "repository" that git cannot clone.
    const auto published = tb.state() / "published/orvane-agent.git";
    fs::remove_all(published);
    fs::create_directories(published);
    const auto r = tb.invoke("install_orvane");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["success"], false);
    EXPECT_EQ(r.value["message"], "克隆仓库失败，可能是网络问题");
    EXPECT_NE(r.value["error"].get<std::string>().find("fatal:"), std::string::npos) << r.value["error"];
    EXPECT_FALSE(logged(tb, "[安装] 创建虚拟环境..."));
    EXPECT_FALSE(fs::exists(tb.distro_home() / ".orvane/orvane-agent"));
    EXPECT_FALSE(fs::exists(tb.distro_home() / ".venv"));
}

TEST(InstallerCommands, WithoutADistribution) {
    Testbed tb("no-distro");
    const struct {
        const char* command;
        const char* message;
        const char* error;
    } cases[] = {
        {"install_orvane", "请先安装 WSL Ubuntu 并创建用户", "请运行: wsl --install -d Ubuntu，然后设置用户名和密码"},
        {"init_orvane_config", "请先安装 WSL 发行版", "WSL 发行版未安装"},
    };
    for (const auto& c : cases) {
        const auto r = tb.invoke(c.command);
        ASSERT_TRUE(answered(r));
        EXPECT_EQ(r.value, Json({{"success", false}, {"message", c.message}, {"error", c.error}})) << c.command;
    }
    EXPECT_FALSE(ran_in_wsl(tb));
}

TEST(InitOrvaneConfig, KeepsExistingFilesAndWritesTheMissingOne) {
    Testbed tb("installed");
    const auto agent = tb.distro_home() / ".orvane";
    const std::string own_env = "OPENROUTER_API_KEY=sk-or-mine\nAPI_SERVER_ENABLED=true";  // no final line break
    write_file(agent / ".env", own_env);
    fs::permissions(agent / ".env", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::remove(agent / "config.yaml");
    fs::remove_all(agent / "cron");

    expect_success(tb.invoke("init_orvane_config"), "Orvane 配置初始化成功");
    EXPECT_EQ(read_file(agent / ".env"), own_env);
    EXPECT_EQ(fs::status(agent / ".env").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(read_file(agent / "config.yaml"), installer::kConfigTemplate);
    EXPECT_TRUE(fs::is_directory(agent / "cron"));

    const std::string own_config = "model:\n  default: anthropic/claude-opus\n";
    write_file(agent / "config.yaml", own_config);
    expect_success(tb.invoke("init_orvane_config"), "Orvane 配置初始化成功");
    EXPECT_EQ(read_file(agent / "config.yaml"), own_config);
    EXPECT_EQ(read_file(agent / ".env"), own_env);
}

TEST(InitOrvaneConfig, FailureIsARecordWithTheScriptsError) {
    Testbed tb("fresh");
    write_file(tb.distro_home() / ".orvane", "a file where the agent home belongs\n");
    const auto r = tb.invoke("init_orvane_config");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["success"], false);
    EXPECT_EQ(r.value["message"], "配置初始化失败");
    EXPECT_NE(r.value["error"].get<std::string>().find("mkdir"), std::string::npos) << r.value["error"];
}

TEST(SetupOrvaneEnv, AddsThePathBlockOnce) {
    Testbed tb("installed");
    const auto bashrc = tb.distro_home() / ".bashrc";
    write_file(bashrc, "alias ll='ls -l'");  // a last line without its line break
    const std::string done = "Orvane 环境已配置，重新打开 WSL 终端后可直接使用 orvane 命令";
    expect_success(tb.invoke("setup_orvane_env"), done);
    const std::string expected =
        "alias ll='ls -l'\n"
        "# Orvane Agent - 自动添加 PATH\n"
        "if [ -d \"$HOME/.orvane/orvane-agent/.venv/bin\" ]; then\n"
        "    export PATH=\"$HOME/.orvane/orvane-agent/.venv/bin:$PATH\"\n"
        "fi\n";
    EXPECT_EQ(read_file(bashrc), expected);
    EXPECT_TRUE(logged(tb, "[Orvane] bashrc 设置结果: Orvane 环境已添加到 ~/.bashrc"));

    expect_success(tb.invoke("setup_orvane_env"), done);
    EXPECT_EQ(read_file(bashrc), expected);
    EXPECT_TRUE(logged(tb, "[Orvane] bashrc 设置结果: Orvane 环境已存在于 ~/.bashrc"));

    // The block puts the agent's command on an interactive shell's search path.
    int code = 0;
    EXPECT_EQ(tb.bash("wsl -d Ubuntu -- bash -ic 'command -v orvane' 2>/dev/null", &code),
              (tb.distro_home() / ".orvane/orvane-agent/.venv/bin/orvane").string() + "\n");
}

TEST(SetupOrvaneEnv, RunnerErrorRejectsTheCall) {
    Testbed tb("no-wsl");
    const auto r = tb.invoke("setup_orvane_env");
    ASSERT_FALSE(r.ok) << r.raw;
    EXPECT_TRUE(r.error.starts_with("设置失败: 执行失败: ")) << r.error;
}

TEST(UninstallOrvane, RemovesTheCheckoutAndKeepsTheAgentHome) {
    Testbed tb("installed");
    const auto agent = tb.distro_home() / ".orvane";
    write_file(tb.distro_home() / ".local/bin/orvane", "#!/bin/sh\n");
    expect_success(tb.invoke("uninstall_orvane"), "Orvane Agent 已卸载");
    EXPECT_FALSE(fs::exists(agent / "orvane-agent"));
    EXPECT_FALSE(fs::exists(tb.distro_home() / ".local/bin/orvane"));
    for (const char* kept : {"config.yaml", ".env", "logs", "skills"}) EXPECT_TRUE(fs::exists(agent / kept)) << kept;

    const auto r = tb.invoke("check_environment");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["orvane_installed"], false);
    EXPECT_EQ(r.value["orvane_version"], nullptr);
    EXPECT_EQ(r.value["config_dir_exists"], true);
    EXPECT_EQ(r.value["model_configured"], true);
    EXPECT_EQ(r.value["ready"], false);
}
