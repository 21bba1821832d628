// install_wsl and install_ubuntu_distro: the PowerShell scripts carried out by the testbed's
// stand-in, which changes its Windows and WSL state as the scripts would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "installer/fixtures.hpp"

using orvane_test::read_file;
using orvane_test::Testbed;
using namespace installer_test;
namespace fs = std::filesystem;

namespace {

// wsl.exe's UTF-16LE passed on undecoded shows as NULs (or U+0001 where a NUL cannot be kept)
// and as replacement characters.
void expect_readable(const std::string& text) {
    EXPECT_EQ(text.find('\0'), std::string::npos) << text;
    EXPECT_EQ(text.find('\x01'), std::string::npos) << text;
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << text;
}

}  // namespace

TEST(InstallWsl, EnablesTheFeaturesAndTheDefaultVersion) {
    Testbed tb("no-wsl");
    tb.env["ORVANE_TESTBED_ELEVATED"] = "1";
    const auto r = tb.invoke("install_wsl");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["success"], true);
    EXPECT_EQ(r.value["error"], nullptr);
    const std::string message = r.value["message"];
    ASSERT_TRUE(message.starts_with("WSL 安装完成，请重启电脑。检查 WSL...\n启用 WSL 功能...\n")) << message;
    std::size_t at = 0;
    // dism's success with a restart pending (3010) goes on; wsl.exe's words arrive readable.
    for (const char* line :
         {"Restart Windows to complete this operation.\n", "启用虚拟机平台...\n",
          "Restart Windows to complete this operation.\n", "设置 WSL 2 为默认版本...\n操作成功完成。\n",
          "WSL 安装完成，请重启电脑后安装 Ubuntu 发行版\n"}) {
        at = message.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << " in order in: " << message;
    }
    expect_readable(message);
    EXPECT_EQ(message.find("WSL 已安装"), std::string::npos);
    EXPECT_TRUE(fs::exists(tb.state() / "bin/wsl"));
    EXPECT_EQ(read_file(tb.state() / "windows/features.txt"),
              "Microsoft-Windows-Subsystem-Linux\nVirtualMachinePlatform\n");
    EXPECT_EQ(read_file(tb.state() / "windows/wsl-default-version"), "2\n");
    EXPECT_TRUE(logged(tb, "[安装] 安装 WSL"));
}

TEST(InstallWsl, WithoutElevationFailsWithDismsWords) {
    Testbed tb("no-wsl");
    const auto r = tb.invoke("install_wsl");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["success"], false);
    EXPECT_EQ(r.value["message"], "WSL 安装失败");
    ASSERT_TRUE(r.value["error"].is_string()) << r.value;
    const std::string error = r.value["error"];
    EXPECT_NE(error.find("Error: 740\n"), std::string::npos) << error;
    EXPECT_NE(error.find("Elevated permissions are required to run DISM.\n"), std::string::npos) << error;
    // The script ends at the first dism step, with dism's own code.
    EXPECT_EQ(read_file(tb.state() / "powershell/000.exit"), "740\n");
    EXPECT_FALSE(fs::exists(tb.state() / "windows/wsl-default-version"));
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
    // wsl.exe's progress exactly as it wrote it, in UTF-16LE.
    EXPECT_EQ(r.value["message"],
              "Ubuntu 发行版安装完成。请运行 'wsl' 命令完成初始设置。\n检查现有 WSL 发行版...\n安装 Ubuntu 发行版...\n"
              "正在安装: Ubuntu\n已安装 Ubuntu。\n"
              "Ubuntu 发行版安装完成\n请运行 'wsl' 命令启动 Ubuntu 并完成初始设置（创建用户名和密码）\n");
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

TEST(InstallUbuntuDistro, AnInstallThatCannotDownloadFailsWithWslsWords) {
    Testbed tb("no-distro");
    tb.env["ORVANE_TESTBED_WSL_INSTALL"] = "offline";
    const auto r = tb.invoke("install_ubuntu_distro");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, orvane_manager::Json({{"success", false},
                                             {"message", "安装 Ubuntu 发行版失败"},
                                             {"error",
                                              "无法从服务器提取分发列表。无法与服务器建立连接\n"
                                              "错误代码: Wsl/InstallDistro/WININET_E_CANNOT_CONNECT\n"}}));
    EXPECT_FALSE(fs::exists(tb.state() / "distros/.pending-first-start.txt"));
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

// On a Chinese Windows, PowerShell writes and reads the console's code page (GBK), in which dism
// writes its Chinese words too: the scripts' lines and the programs' words still arrive readable.
TEST(WindowsInstallers, AChineseWindowsCodePageArrivesReadable) {
    const struct {
        const char* scenario;
        const char* command;
        bool elevated;
        const char* field;
        std::vector<const char*> lines;
    } cases[] = {
        {"no-wsl",
         "install_wsl",
         true,
         "message",
         {"检查 WSL...\n启用 WSL 功能...\n", "操作成功完成。\n重新启动 Windows 以完成此操作。\n", "启用虚拟机平台...\n",
          "WSL 安装完成，请重启电脑后安装 Ubuntu 发行版\n"}},
        {"no-wsl", "install_wsl", false, "error", {"错误: 740\n", "需要提升的权限才能运行 DISM。\n"}},
        {"no-distro",
         "install_ubuntu_distro",
         false,
         "message",
         {"检查现有 WSL 发行版...\n", "正在安装: Ubuntu\n", "Ubuntu 发行版安装完成\n"}},
    };
    for (const auto& c : cases) {
        Testbed tb(c.scenario);
        tb.env["ORVANE_TESTBED_CODEPAGE"] = "936";
        if (c.elevated) tb.env["ORVANE_TESTBED_ELEVATED"] = "1";
        const auto r = tb.invoke(c.command);
        ASSERT_TRUE(answered(r)) << c.command;
        EXPECT_EQ(r.value["success"], std::string_view(c.field) == "message") << r.value;
        ASSERT_TRUE(r.value[c.field].is_string()) << r.value;
        const std::string text = r.value[c.field];
        std::size_t at = 0;
        for (const char* line : c.lines) {
            at = text.find(line, at);
            EXPECT_NE(at, std::string::npos) << c.command << ": " << line << " in order in: " << text;
        }
        expect_readable(text);
    }
}
