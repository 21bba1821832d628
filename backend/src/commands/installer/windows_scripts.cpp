#include "commands/installer/scripts.hpp"

namespace orvane_manager::commands::installer {

// wsl.exe writes UTF-16LE, while PowerShell decodes a native program's output with the
// console's output encoding (the system code page): the captured text would hold a NUL after
// every letter and match nothing. The scripts switch the encoding to UTF-16LE for the wsl call
// they read, and back before they print anything.
std::string install_wsl_script() {
    return R"(
$ErrorActionPreference = 'Stop'

Write-Host "检查 WSL..."
$consoleEncoding = [Console]::OutputEncoding
[Console]::OutputEncoding = [System.Text.Encoding]::Unicode
$wslStatus = wsl --status 2>&1
[Console]::OutputEncoding = $consoleEncoding
if ("$wslStatus" -notmatch "WSL 2 is not installed") {
    Write-Host "WSL 已安装"
    exit 0
}

Write-Host "启用 WSL 功能..."
dism.exe /online /enable-feature /featurename:Microsoft-Windows-Subsystem-Linux /all /norestart

Write-Host "启用虚拟机平台..."
dism.exe /online /enable-feature /featurename:VirtualMachinePlatform /all /norestart

Write-Host "设置 WSL 2 为默认版本..."
wsl --set-default-version 2

Write-Host "WSL 安装完成，请重启电脑后安装 Ubuntu 发行版"
exit 0
)";
}

std::string install_ubuntu_distro_script() {
    // Without any distribution, "wsl --list --quiet" still prints a line (its notice that none is
    // installed) and exits non-zero, so the exit code decides, not only the printed lines.
    return R"(
$ErrorActionPreference = 'Continue'

Write-Host "检查现有 WSL 发行版..."
$consoleEncoding = [Console]::OutputEncoding
[Console]::OutputEncoding = [System.Text.Encoding]::Unicode
$distros = wsl --list --quiet 2>&1
[Console]::OutputEncoding = $consoleEncoding
if ($LASTEXITCODE -eq 0 -and $distros -and $distros.Count -gt 0 -and $distros[0] -ne "") {
    Write-Host "已有发行版安装"
    exit 0
}

Write-Host "安装 Ubuntu 发行版..."
wsl --install -d Ubuntu --no-launch

Write-Host "Ubuntu 发行版安装完成"
Write-Host "请运行 'wsl' 命令启动 Ubuntu 并完成初始设置（创建用户名和密码）"
exit 0
)";
}

}  // namespace orvane_manager::commands::installer
