// The page at the Windows window's own origin, served by request interception as the window
// serves it, with the distribution on a network of its own: the gateway answers only at the
// distribution's address, never on localhost, so the chat must reach it there, over plain HTTP,
// from the page's origin. The distribution's commands and chromium run in a private network
// namespace (chromium with its local-network checks off, as the WebView2 runtime ships them);
// the bridge stays outside, where the test reaches it.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { promisify } from "node:util";
import { eventually, GATEWAY_PORT, launchBrowser, openPage, screenshot, startBridge } from "./harness.mjs";

const run = promisify(execFile);
const INPUT = "输入消息... (Enter 发送, Shift+Enter 换行)";
// An address as WSL gives a distribution; the namespace is private, so it clashes with nothing.
const ADDRESS = "172.22.3.4";

const reason = (error) => (error.stderr || error.message).trim();

// The namespace with lo up and one interface holding ADDRESS (a veth pair with both ends
// inside: the dummy driver is not on every machine); the reason when it cannot be made.
async function makeNamespace(name) {
  try {
    await run("ip", ["netns", "add", name]);
  } catch (error) {
    return `no network namespace can be made here: ip netns add: ${reason(error)}`;
  }
  const steps = [
    ["link", "set", "lo", "up"],
    ["link", "add", "eth0", "type", "veth", "peer", "name", "eth1"],
    ["addr", "add", `${ADDRESS}/20`, "dev", "eth0"],
    ["link", "set", "eth0", "up"],
    ["link", "set", "eth1", "up"],
  ];
  for (const step of steps) {
    try {
      await run("ip", ["-n", name, ...step]);
    } catch (error) {
      await run("ip", ["netns", "del", name]);
      return `the network namespace cannot be set up here: ip ${step.join(" ")}: ${reason(error)}`;
    }
  }
  return null;
}

// Whether something accepts connections at host:port inside the namespace.
const answersIn = (netns, host, port) =>
  run("ip", ["netns", "exec", netns, "bash", "-c", `exec 3<>/dev/tcp/${host}/${port}`]).then(() => true, () => false);

test("at the Windows window's origin the chat reaches the gateway at the distribution's address", { timeout: 5 * 60_000 }, async (t) => {
  const netns = `orvane-e2e-${process.pid}-${randomBytes(3).toString("hex")}`;
  const unavailable = await makeNamespace(netns);
  if (unavailable) return t.skip(unavailable);
  // Undone in reverse: the browser, the bridge with the testbed's processes, then the namespace.
  const cleanUps = [() => run("ip", ["netns", "del", netns])];
  const failures = [];
  try {
    // The distribution's commands (so `hostname -I` and the gateway) run in the namespace.
    const bin = mkdtempSync(join(tmpdir(), "orvane-netns-bin-"));
    cleanUps.push(() => rmSync(bin, { recursive: true, force: true }));
    writeFileSync(join(bin, "wsl"), `#!/bin/sh\nexec ip netns exec '${netns}' "$ORVANE_TESTBED/bin/wsl" "$@"\n`, { mode: 0o755 });
    const bridge = await startBridge("installed", {
      prepare: `export PATH='${bin}':"$PATH" ORVANE_TESTBED_GATEWAY_HOST=${ADDRESS}`,
    });
    cleanUps.push(() => bridge.stop());
    const origin = await (await fetch(new URL("__orvane/windows-origin", bridge.url))).text();
    // Chromium keeps the last --disable-features only: this list replaces Playwright's own here,
    // which the page does not need.
    const browser = await launchBrowser({
      prefix: ["ip", "netns", "exec", netns],
      args: ["--disable-features=LocalNetworkAccessChecks", "--no-proxy-server"],
    });
    cleanUps.push(() => browser.close());

    const page = await openPage(browser, bridge, { origin });
    const consoleLines = [];
    page.on("console", (message) => consoleLines.push(message.text()));
    const exchanges = [];
    page.on("request", (request) => request.url().endsWith("/v1/responses") && exchanges.push(request.url()));

    await page.getByText("快捷操作").waitFor({ timeout: 30_000 });
    await page.getByRole("button", { name: "启动服务" }).click();
    await eventually(() => answersIn(netns, ADDRESS, GATEWAY_PORT), 30_000, `the gateway to listen on ${ADDRESS}`);
    assert.equal(await answersIn(netns, "127.0.0.1", GATEWAY_PORT), false, "the gateway answers on localhost too");

    await page.getByRole("button", { name: "聊天" }).click();
    await page.getByText(`(${ADDRESS})`).waitFor({ timeout: 30_000 });
    const input = page.getByPlaceholder(INPUT);
    await eventually(() => input.isEnabled(), 15_000, "the input to be enabled");
    await input.fill("hello from Windows");
    await input.press("Enter");
    await page.getByText("Echo (turn 1): hello from Windows").waitFor({ timeout: 30_000 }).catch(async (error) => {
      await screenshot(page, "windows-origin-failure").catch(() => {});
      throw new Error(`${error.message}\n--- the page's console ---\n${consoleLines.join("\n")}`, { cause: error });
    });
    assert.deepEqual(exchanges, [`http://${ADDRESS}:${GATEWAY_PORT}/v1/responses`]);
    assert.deepEqual(await page.evaluate(() => [location.origin, isSecureContext]), [origin, true]);
  } catch (error) {
    failures.push(error);
  }
  for (const cleanUp of cleanUps.reverse()) await Promise.resolve().then(cleanUp).catch((error) => failures.push(error));
  if (failures.length === 1) throw failures[0];
  if (failures.length) throw new AggregateError(failures, "the test and its clean-up failed");
});
