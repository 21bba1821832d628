// The WebKitGTK browser-test harness: the real window (its test build that allows automation)
// started by WebKitWebDriver on a fresh testbed, and driven through selenium-webdriver. The
// page, its host object and its engine are the window's own; nothing is injected.
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { By, WebDriver } from "selenium-webdriver";
import { GATEWAY_PORT, portAnswers } from "../e2e/ports.mjs";
import { Executor, HttpClient } from "selenium-webdriver/http/index.js";

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const windowBinary = process.env.ORVANE_AUTOMATION_WINDOW ?? join(repo, "build/bin/orvane-manager-automation");
const driverBinary = process.env.ORVANE_WEBKIT_DRIVER ?? "/usr/bin/WebKitWebDriver";
export { GATEWAY_PORT, portAnswers };

function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

// Waits until `predicate()` holds, polling; fails after `ms`.
export async function eventually(predicate, ms = 15000, what = "condition") {
  const deadline = Date.now() + ms;
  let last;
  while (Date.now() < deadline) {
    try {
      if (await predicate()) return;
    } catch (error) {
      last = error;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}${last ? ` (last error: ${last.name}: ${last.message})` : ""}`);
}

// A testbed laid out as `scenario`, with WebKitWebDriver running in its environment (HOME,
// PATH with the stand-ins, the settings), so that every window it starts runs there too.
export async function startTestbed(scenario = "installed") {
  for (const needed of [windowBinary, driverBinary]) {
    if (!existsSync(needed)) throw new Error(`missing ${needed}: run scripts/test-webkit.sh, which builds and installs it`);
  }
  const root = mkdtempSync(join(tmpdir(), "orvane-webkit-"));
  const state = join(root, "state");
  const profile = join(root, "profile");
  mkdirSync(profile);
  const port = await freePort();
  const driver = spawn(
    "bash",
    ["-c", '. "$1/testbed/activate" "$2" "$3" >/dev/null && export HOME="$4" && exec "$5" --port="$6"', "_",
      repo, state, scenario, profile, driverBinary, String(port)],
    { stdio: ["ignore", "ignore", "inherit"] },
  );
  const exited = new Promise((done) => driver.once("exit", done));
  await Promise.race([
    eventually(() => portAnswers(port), 180000, "the testbed and WebKitWebDriver to be ready"),
    exited.then((code) => Promise.reject(new Error(`WebKitWebDriver ended with ${code} before it listened`))),
  ]);
  const url = `http://127.0.0.1:${port}`;
  const testbed = {
    state,
    logFile: join(profile, ".orvane-manager/logs/app.log"),
    log() {
      return existsSync(this.logFile) ? readFileSync(this.logFile, "utf8") : "";
    },
    // The addresses the stand-in xdg-open was given, in order.
    opened() {
      const file = join(state, "opened.txt");
      return existsSync(file) ? readFileSync(file, "utf8").split("\n").filter(Boolean) : [];
    },
    // Starts the window: a WebDriver session whose browser is our window.
    async openWindow() {
      const capabilities = new Map([["webkitgtk:browserOptions", { binary: windowBinary, args: [] }]]);
      return WebDriver.createSession(new Executor(new HttpClient(url)), capabilities);
    },
    async stop() {
      driver.kill("SIGTERM");
      await exited;
      const cleanup = spawn("bash", ["-c", 'for f in "$1"/run/*.pid; do [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null; done; true', "_", state]);
      await new Promise((done) => cleanup.once("exit", done));
      rmSync(root, { recursive: true, force: true, maxRetries: 10 });
    },
  };
  return testbed;
}

// The element whose text is exactly `text` (after trimming), among `tag` elements.
export const byText = (text, tag = "*") => By.xpath(`//${tag}[normalize-space(.)=${xpathString(text)}]`);
export const byTextPart = (text, tag = "*") => By.xpath(`//${tag}[contains(., ${xpathString(text)})]`);

function xpathString(text) {
  if (!text.includes('"')) return `"${text}"`;
  return `concat(${text.split('"').map((part) => `"${part}"`).join(`, '"', `)})`;
}

// Waits for an element and returns it.
export async function waitFor(driver, locator, ms = 60000) {
  let found;
  await eventually(async () => {
    const all = await driver.findElements(locator);
    for (const element of all) {
      if (await element.isDisplayed()) return (found = element);
    }
    return false;
  }, ms, `element ${locator}`);
  return found;
}

// Clicks `element` with its centre in view. WebKitWebDriver scrolls only an element wholly out
// of view: one that a scrolling box cuts off in part keeps its centre hidden, and the click is
// refused as not interactable.
export async function clickInView(driver, element) {
  await driver.executeScript('arguments[0].scrollIntoView({ block: "center", inline: "nearest" })', element);
  await waitUntilStill(driver, element);
  await element.click();
}

// Waits until `element` stays where it is: the page's cards slide in, and a tile that gets its
// answer can move what is below it. A click is aimed at the element's centre as read before it
// is sent, so one sent while the element moves can land beside it and be lost.
export async function waitUntilStill(driver, element) {
  const place = async () => JSON.stringify(await element.getRect());
  let last = await place();
  await eventually(async () => {
    await new Promise((r) => setTimeout(r, 150));
    const now = await place();
    const still = now === last;
    last = now;
    return still;
  }, 15000, "the element to stay still");
}
