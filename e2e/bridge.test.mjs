// The built page against the real back end through the test bridge.
import assert from "node:assert/strict";
import { beforeEach, describe, test } from "node:test";
import { browserTests, eventually, screenshot } from "./harness.mjs";

const tests = browserTests();

describe("hosted page", () => {
  let bridge;
  beforeEach(async () => {
    bridge = await tests.startBridge("fresh");
  });

  test("starts, checks the environment through the dispatcher and shows the setup wizard", async () => {
    const page = await tests.openPage(bridge);
    await page.getByText("环境配置").first().waitFor({ timeout: 20000 });
    assert.equal(await page.getByText("正在启动...").count(), 0);
    // The fresh testbed has WSL and Ubuntu but no agent: the wizard offers to install it.
    await page.getByText("自动安装").first().waitFor({ timeout: 20000 });
    await eventually(() => bridge.log().includes("[环境] 检查系统环境"), 15000, "check_environment in the log");
    assert.match(bridge.log(), /INFO - 🧠 Orvane Manager 启动/);
    await screenshot(page, "hosted-fresh");
  });

  test("invoke resolves with the dispatcher's answer and rejects with its error text", async () => {
    const page = await tests.openPage(bridge);
    const results = await page.evaluate(async () => {
      const host = window.__ORVANE_HOST__;
      const settle = (p) => p.then((value) => ({ value }), (error) => ({ error }));
      return {
        distributions: await settle(host.invoke("get_wsl_distributions", {})),
        environment: await settle(host.invoke("check_environment", {})),
        unknown: await settle(host.invoke("no_such_command", {})),
        badArgs: await settle(host.invoke("get_logs", { lines: -1 })),
        defaultArgs: await settle(host.invoke("check_wsl_installed")),
        // Arguments that JSON cannot hold reject the call; invoke itself never throws.
        unwritable: await host.invoke("get_logs", { lines: 1n }).then(() => "resolved", (e) => String(e)),
      };
    });
    assert.deepEqual(results.distributions, { value: ["Ubuntu"] });
    assert.equal(results.environment.value.wsl_installed, true);
    assert.equal(results.environment.value.wsl_distro, "Ubuntu");
    assert.equal(results.environment.value.ready, false);
    assert.deepEqual(results.unknown, { error: "Command no_such_command not found" });
    assert.match(results.badArgs.error, /^invalid args `lines` for command `get_logs`: /);
    assert.deepEqual(results.defaultArgs, { value: true });
    assert.match(results.unwritable, /BigInt/);
  });

  test("openUrl opens web and mail addresses only", async () => {
    const page = await tests.openPage(bridge);
    const results = await page.evaluate(async () => {
      const host = window.__ORVANE_HOST__;
      const settle = (p) => p.then((value) => ({ value: value ?? "undefined" }), (error) => ({ error }));
      return Promise.all(
        ["https://example.com/docs", "mailto:team@example.com", "file:///etc/passwd", "javascript:alert(1)"].map((u) =>
          settle(host.openUrl(u)),
        ),
      );
    });
    assert.deepEqual(results.slice(0, 2), [{ value: "undefined" }, { value: "undefined" }]);
    for (const refused of results.slice(2)) assert.match(refused.error, /^只能打开 http、https 或 mailto 链接: /);
    // The two calls went out at once, so the bridge may have recorded them in either order.
    assert.deepEqual((await bridge.opened()).sort(), ["https://example.com/docs", "mailto:team@example.com"]);
    // The host object is fixed: the page cannot replace it.
    const replaced = await page.evaluate(() => {
      try {
        window.__ORVANE_HOST__ = {};
      } catch {
        /* strict-mode pages throw */
      }
      return Object.keys(window.__ORVANE_HOST__).sort();
    });
    assert.deepEqual(replaced, ["invoke", "openUrl"]);
  });
});

describe("page without a host", () => {
  test("runs stand-alone and the wizard's own check fails", async () => {
    const bridge = await tests.startBridge("fresh");
    const page = await tests.openPage(bridge, { hosted: false });
    await page.getByText("检查环境失败").first().waitFor({ timeout: 20000 });
    assert.equal(await page.evaluate(() => "__ORVANE_HOST__" in window), false);
    assert.doesNotMatch(bridge.log(), /\[环境\]/);
    await screenshot(page, "standalone");
  });
});
