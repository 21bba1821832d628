"""The PowerShell stand-in as Windows PowerShell 5.1 runs the installer scripts: dism's answers
with and without elevation, wsl --install's words and its failure offline, what a script's exit
and standard error hold, and a line it does not model refused."""

import subprocess
import unittest

from testbed_support import Testbed

WSL_FEATURE = "Microsoft-Windows-Subsystem-Linux"
DISM = "dism.exe /online /enable-feature /featurename:%s /all /norestart" % WSL_FEATURE

# A native program's non-zero exit code does not stop the script, whatever the preference says.
DISM_SCRIPT = """
$ErrorActionPreference = 'Stop'
$dism = %s
Write-Host "after dism"
if ($LASTEXITCODE -ne 0 -and $LASTEXITCODE -ne 3010) {
    [Console]::Error.WriteLine(($dism -join "`n"))
    exit $LASTEXITCODE
}
$dism | Write-Host
exit $LASTEXITCODE
""" % DISM

INSTALL_SCRIPT = """
$ErrorActionPreference = 'Continue'
$consoleEncoding = [Console]::OutputEncoding
[Console]::OutputEncoding = [System.Text.Encoding]::Unicode
$install = wsl --install -d Ubuntu --no-launch 2>&1
[Console]::OutputEncoding = $consoleEncoding
if ($LASTEXITCODE -ne 0) {
    [Console]::Error.WriteLine(($install -join "`n"))
    exit $LASTEXITCODE
}
$install | Write-Host
"""


UTF8_OUTPUT = "[Console]::OutputEncoding = New-Object System.Text.UTF8Encoding $false"

# On a Chinese Windows: PowerShell's own lines in the encoding in effect, dism's words read with it.
CODE_PAGE_SCRIPT = """
$consoleEncoding = [Console]::OutputEncoding
Write-Host "检查 WSL..."
%s
Write-Host "检查 WSL..."
[Console]::OutputEncoding = %s
$dism = %s
%s
[Console]::Error.WriteLine(($dism -join "`n"))
"""


class PowerShell(unittest.TestCase):
    def run_script(self, bed, script, **env):
        done = subprocess.run(["powershell", "-NoProfile", "-Command", script], env={**bed.env, **env},
                              capture_output=True)
        records = sorted((bed.state / "powershell").glob("*.exit"))
        return done, int(records[-1].read_text())

    def test_dism_refuses_without_elevation_and_enables_once_elevated(self):
        bed = Testbed("no-wsl", self.addCleanup)
        done, code = self.run_script(bed, DISM_SCRIPT)
        self.assertEqual((code, done.stdout.decode()), (740, "after dism\n"))
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("Error: 740\n", done.stderr.decode())
        self.assertIn("Elevated permissions are required to run DISM.\n", done.stderr.decode())
        self.assertFalse((bed.state / "windows/features.txt").exists())
        self.assertFalse((bed.state / "bin/wsl").exists())

        # Elevated: enabled with a restart pending, then already enabled.
        for expected_code, last_line in [(3010, "Restart Windows to complete this operation."),
                                         (0, "The operation completed successfully.")]:
            done, code = self.run_script(bed, DISM_SCRIPT, ORVANE_TESTBED_ELEVATED="1")
            # A Windows code too wide for a Linux status leaves as 255, kept whole beside the script.
            self.assertEqual((code, done.returncode, done.stderr), (expected_code, min(expected_code, 255), b""))
            self.assertTrue(done.stdout.decode().endswith("\n" + last_line + "\n"), done.stdout)
            self.assertEqual((bed.state / "windows/features.txt").read_text(), WSL_FEATURE + "\n")
            self.assertTrue((bed.state / "bin/wsl").exists())

    def test_wsl_install_speaks_utf16le_and_fails_offline(self):
        bed = Testbed("no-distro", self.addCleanup)
        done, code = self.run_script(bed, INSTALL_SCRIPT, ORVANE_TESTBED_WSL_INSTALL="offline")
        self.assertEqual(code, 1)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("Wsl/InstallDistro/WININET_E_CANNOT_CONNECT", done.stderr.decode())
        self.assertFalse((bed.state / "distros/.pending-first-start.txt").exists())

        done, code = self.run_script(bed, INSTALL_SCRIPT)
        self.assertEqual((code, done.returncode, done.stderr), (0, 0, b""))
        self.assertEqual(done.stdout.decode(), "正在安装: Ubuntu\n已安装 Ubuntu。\n")
        self.assertEqual((bed.state / "distros/.pending-first-start.txt").read_text(), "Ubuntu\n")

        # Uncaptured, wsl.exe's bytes reach the script's output unchanged.
        done, _ = self.run_script(bed, "wsl --install -d Ubuntu --no-launch")
        self.assertIn("Ubuntu".encode("utf-16-le"), done.stdout)

    def test_a_chinese_windows_writes_and_reads_its_code_page_until_told_otherwise(self):
        bed = Testbed("no-wsl", self.addCleanup)
        printed = "检查 WSL...\n".encode("gbk") + "检查 WSL...\n".encode()
        dism_words = "错误: 740\n\n需要提升的权限才能运行 DISM。\n请使用提升的命令提示符完成这些任务。\n"
        # dism's GBK read as the console's code page is text; read as UTF-8 it stays GBK's bytes.
        for read_with, error in [("$consoleEncoding", dism_words.encode()),
                                 ("New-Object System.Text.UTF8Encoding $false", dism_words.encode("gbk"))]:
            with self.subTest(read_with):
                done, code = self.run_script(bed, CODE_PAGE_SCRIPT % (UTF8_OUTPUT, read_with, DISM, UTF8_OUTPUT),
                                             ORVANE_TESTBED_CODEPAGE="936")
                self.assertEqual((code, done.stdout), (0, printed))
                self.assertIn(error, done.stderr)

        # Elevated, in Chinese; written to the console uncaptured, in GBK.
        done, _ = self.run_script(bed, DISM, ORVANE_TESTBED_CODEPAGE="936", ORVANE_TESTBED_ELEVATED="1")
        self.assertTrue(done.stdout.decode("gbk").endswith("\n操作成功完成。\n重新启动 Windows 以完成此操作。\n"),
                        done.stdout)

    def test_a_line_it_does_not_model_is_refused(self):
        bed = Testbed("no-wsl", self.addCleanup)
        # UTF-8 with a byte-order mark is not the encoding the scripts set.
        for line, refused in [("Start-Process wsl -Verb RunAs", None), ("$x = Get-Content a.txt", "Get-Content a.txt"),
                              ("exit $code", None), ("[Console]::OutputEncoding = [System.Text.Encoding]::UTF8", None)]:
            with self.subTest(line):
                done = subprocess.run(["powershell", "-Command", "# wsl --install\n" + line], env=bed.env,
                                      capture_output=True, text=True)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn("testbed powershell: not modelled: " + (refused or line), done.stderr)


if __name__ == "__main__":
    unittest.main()
