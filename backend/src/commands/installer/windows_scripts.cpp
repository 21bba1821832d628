#include <string_view>

#include "commands/installer/scripts.hpp"

namespace orvane_manager::commands::installer {

namespace {

// PowerShell writes its own lines in [Console]::OutputEncoding, by default the console's code
// page (GBK on a Chinese Windows), while the runner reads UTF-8: the script saves the console's
// encoding in $consoleEncoding first and prints in UTF-8, without a byte-order mark, from then on.
constexpr std::string_view utf8_output = "[Console]::OutputEncoding = New-Object System.Text.UTF8Encoding $false\n";

std::string printing_utf8() { return "$consoleEncoding = [Console]::OutputEncoding\n" + std::string(utf8_output); }

// PowerShell also decodes a native program's output with [Console]::OutputEncoding: a capture
// switches to the encoding the program writes, and back to UTF-8 before anything is printed.
std::string captured(std::string_view encoding, std::string_view variable, std::string_view command) {
    return "[Console]::OutputEncoding = " + std::string(encoding) + "\n$" + std::string(variable) + " = " +
           std::string(command) + "\n" + std::string(utf8_output);
}

// wsl.exe writes UTF-16LE: read with the code page, its text would hold a NUL after every letter,
// match nothing and print unreadable.
std::string captured_wsl(std::string_view variable, std::string_view arguments) {
    return captured("[System.Text.Encoding]::Unicode", variable, "wsl " + std::string(arguments));
}

// PowerShell goes on after a native program's failure, whatever $ErrorActionPreference says,
// so the exit code decides here: when `failed` holds, the script ends with the program's code
// and its captured words on standard error (the runner's error text); otherwise they are printed.
std::string ended_when(std::string_view failed, std::string_view variable) {
    const std::string var(variable);
    return "if (" + std::string(failed) + ") {\n    [Console]::Error.WriteLine(($" + var +
           " -join \"`n\"))\n    exit $LASTEXITCODE\n}\n$" + var + " | Write-Host\n";
}

// dism writes in the console's code page. Its 3010 is success with a restart pending; 740 is a
// program started without elevation.
std::string enabled_feature(std::string_view feature) {
    return captured("$consoleEncoding", "dism",
                    "dism.exe /online /enable-feature /featurename:" + std::string(feature) + " /all /norestart") +
           ended_when("$LASTEXITCODE -ne 0 -and $LASTEXITCODE -ne 3010", "dism");
}

}  // namespace

std::string install_wsl_script() {
    // The default version's exit code does not decide: its words are only shown.
    return R"(
$ErrorActionPreference = 'Stop'
)" + printing_utf8() +
           R"(
Write-Host "检查 WSL..."
)" + captured_wsl("wslStatus", "--status 2>&1") +
           R"(if ("$wslStatus" -notmatch "WSL 2 is not installed") {
    Write-Host "WSL 已安装"
    exit 0
}

Write-Host "启用 WSL 功能..."
)" + enabled_feature("Microsoft-Windows-Subsystem-Linux") +
           R"(
Write-Host "启用虚拟机平台..."
)" + enabled_feature("VirtualMachinePlatform") +
           R"(
Write-Host "设置 WSL 2 为默认版本..."
)" + captured_wsl("wslDefault", "--set-default-version 2") +
           R"($wslDefault | Write-Host

Write-Host "WSL 安装完成，请重启电脑后安装 Ubuntu 发行版"
exit 0
)";
}

std::string install_ubuntu_distro_script() {
    // Without any distribution, "wsl --list --quiet" still prints a line (its notice that none is
    // installed) and exits non-zero, so the exit code decides, not only the printed lines. The
    // install downloads from the internet and fails where that host is out of reach.
    return R"(
$ErrorActionPreference = 'Continue'
)" + printing_utf8() +
           R"(
Write-Host "检查现有 WSL 发行版..."
)" + captured_wsl("distros", "--list --quiet 2>&1") +
           R"(if ($LASTEXITCODE -eq 0 -and $distros -and $distros.Count -gt 0 -and $distros[0] -ne "") {
    Write-Host "已有发行版安装"
    exit 0
}

Write-Host "安装 Ubuntu 发行版..."
)" + captured_wsl("install", "--install -d Ubuntu --no-launch 2>&1") +
           ended_when("$LASTEXITCODE -ne 0", "install") + R"(
Write-Host "Ubuntu 发行版安装完成"
Write-Host "请运行 'wsl' 命令启动 Ubuntu 并完成初始设置（创建用户名和密码）"
exit 0
)";
}

}  // namespace orvane_manager::commands::installer
