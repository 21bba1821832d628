// A machine without WSL, end to end: the wizard's installers run against the testbed's
// Windows, WSL and the published agent until the environment is ready, then the dashboard
// starts the stand-in gateway, shows it running with its pid and its log, and stops it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { browserTests, eventually, GATEWAY_PORT, portAnswers, repo, screenshot } from "./harness.mjs";

// The agent's offline install (clone, environment, packages) is the slow step.
const AGENT_INSTALL_MS = 10 * 60_000;

// A bare "wsl" on the testbed's Windows, as the user runs it: registers the distribution.
function firstStart(state) {
  execFileSync("wsl", [], {
    input: "",
    env: { ...process.env, ORVANE_TESTBED: state, ORVANE_TESTBED_ROOT: join(repo, "testbed"),
      PATH: `${join(state, "bin")}:${join(repo, "testbed/tools")}:${process.env.PATH}` },
  });
}

// One test of steps that build on each other: what it started ends after it.
const tests = browserTests({ perTest: false });
let bridge;
let page;

const button = (name) => page.getByRole("button", { name, exact: true });
const tile = (label) => page.getByTestId(`tile-${label}`);

test("from no WSL the wizard leads to a ready environment, and the dashboard runs the gateway", { timeout: 15 * 60_000 }, async (t) => {
  // The port is the agent's own: another run's gateway must be gone first.
  await eventually(async () => !(await portAnswers(GATEWAY_PORT)), 60_000, `port ${GATEWAY_PORT} to be free`);
  // Started "as administrator", as dism's steps need.
  bridge = await tests.startBridge("no-wsl", { prepare: "export ORVANE_TESTBED_ELEVATED=1" });
  page = await tests.openPage(bridge);

  // The steps build on each other: after the first failure the rest are skipped, and the page as
  // it stood is kept for the report.
  let failed = false;
  let stoppedPid;
  const step = (name, body) =>
    t.test(name, { skip: failed && "an earlier step failed" }, async () => {
      try {
        await body();
      } catch (error) {
        failed = true;
        await screenshot(page, "wizard-dashboard-failure").catch(() => {});
        const shown = await page.locator("body").innerText().catch(() => "");
        throw new Error(`${error.message}\n--- page text ---\n${shown}\n--- app log ---\n${bridge.log().slice(-4000)}`, { cause: error });
      }
    });

  await step("the wizard offers WSL first, the agent only once a distribution is there", async () => {
    await page.getByText("环境配置").waitFor({ timeout: 30_000 });
    await page.getByText("WSL2 框架").waitFor({ timeout: 30_000 });
    await page.locator('button[title="请先安装 Linux 发行版"]', { hasText: "自动安装" }).waitFor({ timeout: 30_000 });
    assert.equal(await button("自动安装").isDisabled(), true);
    await screenshot(page, "wizard-no-wsl");
  });

  await step("安装 enables WSL on Windows", async () => {
    await button("安装").click();
    await eventually(() => bridge.log().includes("[安装] 安装 WSL"), 10_000, "install_wsl to run");
    // Once WSL is on, its row gives way to the distribution's.
    await eventually(async () => (await button("安装 Ubuntu").count()) > 0, 60_000, "the install to end");
    const features = readFileSync(join(bridge.state, "windows/features.txt"), "utf8").split("\n");
    assert.ok(features.includes("Microsoft-Windows-Subsystem-Linux") && features.includes("VirtualMachinePlatform"));
    await screenshot(page, "wizard-wsl-enabled");
  });

  await step("once WSL is enabled, 安装 Ubuntu installs the distribution; after its first start 重新检查 finds it", async () => {
    await button("安装 Ubuntu").click();
    const pending = join(bridge.state, "distros", ".pending-first-start.txt");
    await eventually(() => { try { return readFileSync(pending, "utf8").includes("Ubuntu"); } catch { return false; } }, 120_000, "the distribution to be installed");
    // The checks so far read WSL's list and found no distribution; the same back end finds it
    // once it is started.
    assert.ok(bridge.log().includes("[WSL] 获取 WSL 发行版列表（首次）"));
    firstStart(bridge.state);
    await button("重新检查").click();
    // The check runs several probes: slow on a busy machine.
    await page.getByText("WSL2 + Ubuntu").waitFor({ timeout: 90_000 });
    assert.equal(await page.getByText("WSL 已安装，需要初始化 Ubuntu").count(), 0);
    await eventually(() => button("自动安装").isEnabled(), 10_000, "自动安装 to be enabled");
    await screenshot(page, "wizard-no-agent");
  });

  await step("自动安装 installs the agent and the wizard reports the environment ready", async () => {
    await button("自动安装").click();
    await page.getByText("正在安装 Orvane Agent，这可能需要几分钟，请耐心等待...").waitFor({ timeout: 10_000 });
    await page.getByText("环境就绪！").waitFor({ timeout: AGENT_INSTALL_MS });
    await screenshot(page, "wizard-ready");
    // The hand-over to the pages follows 1.5 s later, once the page's own check of the
    // environment has answered (several probes, slow on a busy machine).
    await page.getByText("快捷操作").waitFor({ timeout: 90_000 });
    assert.equal(await page.getByText("环境配置").count(), 0);
    await tile("WSL").getByText("已安装").waitFor({ timeout: 30_000 });
    await tile("Orvane").getByText(/^Orvane Agent /).waitFor({ timeout: 30_000 });
    await tile("Gateway").getByText("已停止").waitFor({ timeout: 30_000 });
    await screenshot(page, "dashboard-stopped");
  });

  await step("启动服务 starts the gateway: running with its pid, and its lines in the live log", async () => {
    await button("启动服务").click();
    const running = tile("Gateway").getByText(/^运行中 \(PID: \d+\)$/);
    await running.waitFor({ timeout: 60_000 });
    assert.equal(await portAnswers(GATEWAY_PORT), true);
    const pid = Number((await running.textContent()).match(/\d+/)[0]);
    assert.ok(pid > 0);
    process.kill(pid, 0); // the tile's pid is the listening gateway's, a live process on this machine
    assert.equal(await button("停止服务").isEnabled(), true);
    assert.equal(await button("启动服务").isDisabled(), true);

    // The gateway writes its first lines just after it comes up; the panel's refresh fetches them.
    const logBox = page.getByTestId("log-box");
    await eventually(
      async () => {
        if (/Orvane gateway .*starting/.test(await logBox.textContent())) return true;
        await page.getByTitle("刷新日志").click();
        await new Promise((r) => setTimeout(r, 500));
        return false;
      },
      30_000,
      "the gateway's lines in the live log",
    );
    await logBox.getByText(`API server listening on http://127.0.0.1:${GATEWAY_PORT}`).waitFor();
    assert.equal(await logBox.getByText("暂无日志，请先启动服务").count(), 0);
    stoppedPid = pid;
    await screenshot(page, "dashboard-running");
  });

  await step("停止服务 stops it and frees the port", async () => {
    await button("停止服务").click();
    await tile("Gateway").getByText("已停止").waitFor({ timeout: 30_000 });
    await eventually(async () => !(await portAnswers(GATEWAY_PORT)), 30_000, "the gateway to let go of its port");
    assert.equal(await button("启动服务").isEnabled(), true);
    // Gone, or ended and waiting only to be reaped.
    const ended = () => {
      try {
        return readFileSync(`/proc/${stoppedPid}/stat`, "utf8").split(") ")[1].startsWith("Z");
      } catch {
        return true;
      }
    };
    await eventually(ended, 15_000, "the gateway process to end");
  });
});

