// A Windows install step that fails, as a user meets it: the wizard's message box says which
// step failed and, on the next line, what Windows or wsl.exe answered.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserTests, screenshot } from "./harness.mjs";

const tests = browserTests();

const cases = [
  {
    name: "without elevation, 安装 says WSL could not be enabled and that dism needs an administrator",
    scenario: "no-wsl",
    prepare: "unset ORVANE_TESTBED_ELEVATED",
    button: "安装",
    message: "WSL 安装失败",
    error: "Elevated permissions are required to run DISM.",
  },
  {
    name: "where the download host is out of reach, 安装 Ubuntu says so in wsl.exe's words",
    scenario: "no-distro",
    prepare: "export ORVANE_TESTBED_WSL_INSTALL=offline",
    button: "安装 Ubuntu",
    message: "安装 Ubuntu 发行版失败",
    error: "错误代码: Wsl/InstallDistro/WININET_E_CANNOT_CONNECT",
  },
];

for (const c of cases) {
  test(c.name, { timeout: 120_000 }, async () => {
    const bridge = await tests.startBridge(c.scenario, { prepare: c.prepare });
    const page = await tests.openPage(bridge);
    const install = page.getByRole("button", { name: c.button, exact: true });
    await install.waitFor({ timeout: 30_000 });
    await install.click();
    const box = page.getByRole("status").filter({ hasText: c.error });
    await box.waitFor({ timeout: 60_000 });
    const lines = (await box.innerText()).split("\n");
    assert.equal(lines[0], c.message);
    assert.ok(lines.slice(1).includes(c.error), lines.join("\n"));
    await screenshot(page, `wizard-failed-${c.scenario}`);
  });
}
