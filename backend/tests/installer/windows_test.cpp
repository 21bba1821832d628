// install_wsl and install_ubuntu_distro: the PowerShell scripts carried out by the testbed's
// stand-in, which changes its Windows and WSL state as the scripts would.
#include <gtest/gtest.h>

#include <filesystem>

#include "installer/fixtures.hpp"

using orvane_test::read_file;
using orvane_test::Testbed;
using namespace installer_test;
namespace fs = std::filesystem;

TEST(InstallWsl, EnablesTheFeaturesAndTheDefaultVersion) {
    Testbed tb("no-wsl");
    const auto r = tb.invoke("install_wsl");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["success"], true);
    EXPECT_EQ(r.value["error"], nullptr);
    const std::string message = r.value["message"];
    ASSERT_TRUE(message.starts_with("WSL 安装完成，请重启电脑。检查 WSL...\n启用 WSL 功能...\n")) << message;
    std::size_t at = 0;
    for (const char* line :
         {"启用虚拟机平台...", "设置 WSL 2 为默认版本...", "WSL 安装完成，请重启电脑后安装 Ubuntu 发行版"}) {
        at = message.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << " in order in: " << message;
    }
    EXPECT_EQ(message.find("WSL 已安装"), std::string::npos);
    EXPECT_TRUE(fs::exists(tb.state() / "bin/wsl"));
    EXPECT_EQ(read_file(tb.state() / "windows/features.txt"),
              "Microsoft-Windows-Subsystem-Linux\nVirtualMachinePlatform\n");
    EXPECT_EQ(read_file(tb.state() / "windows/wsl-default-version"), "2\n");
    EXPECT_TRUE(logged(tb, "[安装] 安装 WSL"));
}

TEST(InstallWsl, ReadyWslChangesNothing) {
    Testbed tb("fresh");
    const auto r = tb.invoke("install_wsl");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value,
              orvane_manager::Json::parse(
                  R"({"success":true,"message":"WSL 安装完成，请重启电脑。检查 WSL...\nWSL 已安装\n","error":null})"));
    EXPECT_FALSE(fs::exists(tb.state() / "windows/features.txt"));
}

TEST(InstallUbuntuDistro, InstallsADistributionThatWaitsForItsFirstStart) {
    Testbed tb("no-distro");
    auto r = tb.invoke("install_ubuntu_distro");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["success"], true);
    const std::string message = r.value["message"];
    EXPECT_TRUE(message.starts_with(
        "Ubuntu 发行版安装完成。请运行 'wsl' 命令完成初始设置。\n检查现有 WSL 发行版...\n安装 Ubuntu 发行版...\n"))
        << message;
    EXPECT_TRUE(
        message.ends_with("Ubuntu 发行版安装完成\n请运行 'wsl' 命令启动 Ubuntu 并完成初始设置（创建用户名和密码）\n"))
        << message;
    EXPECT_TRUE(logged(tb, "[安装] 安装 Ubuntu 发行版"));

    // Not listed before its first start.
    r = tb.invoke("check_environment");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["wsl_distro"], nullptr);

    first_start(tb);
    r = tb.invoke("check_environment");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["wsl_installed"], true);
    EXPECT_EQ(r.value["wsl_distro"], "Ubuntu");
    EXPECT_EQ(r.value["python_installed"], true);
    EXPECT_TRUE(fs::is_directory(tb.distro_home()));
}

TEST(InstallUbuntuDistro, ExistingDistributionInstallsNothing) {
    Testbed tb("fresh");
    const auto r = tb.invoke("install_ubuntu_distro");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["success"], true);
    EXPECT_EQ(r.value["message"],
              "Ubuntu 发行版安装完成。请运行 'wsl' 命令完成初始设置。\n检查现有 WSL 发行版...\n已有发行版安装\n");
    EXPECT_EQ(read_file(tb.state() / "distros.txt"), "Ubuntu\n");
    EXPECT_FALSE(fs::exists(tb.state() / "distros/.pending-first-start.txt"));
}

TEST(WindowsInstallers, PowerShellThatCannotStartIsAFailureRecord) {
    Testbed tb("no-wsl");
    fs::remove(tb.state() / "bin/powershell");
    const struct {
        const char* command;
        const char* message;
    } cases[] = {{"install_wsl", "WSL 安装失败"}, {"install_ubuntu_distro", "安装 Ubuntu 发行版失败"}};
    for (const auto& c : cases) {
        const auto r = tb.invoke(c.command);
        ASSERT_TRUE(r.ok) << c.command << ": " << r.error;
        EXPECT_EQ(r.value["success"], false) << c.command;
        EXPECT_EQ(r.value["message"], c.message);
        ASSERT_TRUE(r.value["error"].is_string()) << c.command;
        EXPECT_TRUE(r.value["error"].get<std::string>().starts_with("执行失败: ")) << r.value["error"];
    }
}
