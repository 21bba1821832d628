// The browser-test harness: the built page (dist/) served by the test bridge on the testbed,
// opened in Debian's chromium through playwright-core with the host object installed before
// the page's own scripts, exactly as the window installs it.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, existsSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { after, afterEach, before } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { GATEWAY_PORT, portAnswers } from "./ports.mjs";
import { endProcessGroup, endTestbedProcesses, removeFolder, stopTestbed } from "./processes.mjs";

export { GATEWAY_PORT, portAnswers };

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const bridgeBinary = process.env.ORVANE_TEST_BRIDGE ?? join(repo, "build/bin/orvane-test-bridge");
const chromiumBinary = process.env.ORVANE_CHROMIUM ?? "/usr/bin/chromium";
export const resultsDir = join(repo, "test-results/e2e");

// Headless, and quiet on the network: nothing but the pages the tests open.
const chromiumArgs = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// Starts the test bridge on a fresh testbed state folder laid out as `scenario`; `prepare` is a
// bash line run on the active testbed before the bridge starts (e.g. starting a stand-in).
export async function startBridge(scenario = "fresh", { prepare = "true" } = {}) {
  for (const needed of [bridgeBinary, join(repo, "dist/index.html")]) {
    if (!existsSync(needed)) throw new Error(`missing ${needed}: run scripts/test-e2e.sh, which builds it`);
  }
  const root = mkdtempSync(join(tmpdir(), "orvane-e2e-"));
  const state = join(root, "state");
  const profile = join(root, "profile");
  mkdirSync(profile);
  const child = spawn(
    "bash",
    ["-c", '. "$1/testbed/activate" "$2" "$3" >/dev/null && export HOME="$4" && eval "$6" && exec "$5" --dist "$1/dist"', "_",
      repo, state, scenario, profile, bridgeBinary, prepare],
    // A process group of its own, so that the commands it still runs end with it.
    { stdio: ["ignore", "pipe", "ignore"], detached: true },
  );
  const url = await new Promise((resolveUrl, reject) => {
    const lines = createInterface({ input: child.stdout });
    lines.once("line", (l) => resolveUrl(l.trim()));
    child.once("exit", (code) => reject(new Error(`the test bridge ended with ${code} before it listened`)));
  });
  return {
    url,
    state,
    logFile: join(profile, ".orvane-manager/logs/app.log"),
    log() {
      return existsSync(this.logFile) ? readFileSync(this.logFile, "utf8") : "";
    },
    async opened() {
      return (await fetch(new URL("__orvane/opened", url))).json();
    },
    // Ends the bridge with the commands still in flight, then the stand-ins, then whatever else
    // still runs on the testbed (started on the way out, before it recorded its pid), and
    // removes the folder once nothing can write into it.
    async stop() {
      await endProcessGroup(child);
      await stopTestbed(repo, state);
      await endTestbedProcesses(state);
      removeFolder(root);
    },
  };
}

// A browser with a fresh profile folder of its own; `prefix` is a command that chromium runs
// under (e.g. `ip netns exec NAME`), `args` are switches added to the harness's own.
export async function launchBrowser({ prefix = [], args = [] } = {}) {
  const userDataDir = mkdtempSync(join(tmpdir(), "orvane-chromium-"));
  // Playwright starts one executable and speaks to it over inherited pipes: a script that execs
  // the prefixed chromium keeps both the pipes and the pid. Beside the profile, not in it.
  const wrapper = `${userDataDir}.sh`;
  if (prefix.length) {
    const quote = (word) => `'${word.replaceAll("'", "'\\''")}'`;
    writeFileSync(wrapper, `#!/bin/sh\nexec ${[...prefix, chromiumBinary].map(quote).join(" ")} "$@"\n`, { mode: 0o755 });
  }
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: prefix.length ? wrapper : chromiumBinary,
    headless: true,
    args: [...chromiumArgs, ...args],
    viewport: { width: 1200, height: 800 },
  });
  return {
    context,
    async close() {
      await context.close();
      removeFolder(userDataDir);
      rmSync(wrapper, { force: true });
    },
  };
}

// The hooks of a browser test file: one browser for the file; after each test (or, with
// `perTest: false`, after the file's last one: hooks run after subtests too) the pages it opened
// are closed and the bridges it started are stopped, however the test ended.
export function browserTests({ perTest = true } = {}) {
  let browser;
  const pages = [];
  const bridges = [];
  const cleanUp = async () => {
    const failures = [];
    for (const page of pages.splice(0)) await page.close().catch((error) => failures.push(error));
    for (const bridge of bridges.splice(0)) await bridge.stop().catch((error) => failures.push(error));
    if (failures.length) throw new AggregateError(failures, "the clean-up after the test failed");
  };
  before(async () => {
    browser = await launchBrowser();
  });
  if (perTest) afterEach(cleanUp);
  after(async () => {
    try {
      await cleanUp();
    } finally {
      await browser?.close();
    }
  });
  return {
    async startBridge(scenario, options) {
      const bridge = await startBridge(scenario, options);
      bridges.push(bridge);
      return bridge;
    },
    async openPage(bridge, options) {
      const page = await openPage(browser, bridge, options);
      pages.push(page);
      return page;
    },
  };
}

// The installed testbed's page with the gateway started from the dashboard, as a user starts it;
// the port must first be free of another run's gateway.
export async function openWithGateway(tests, ms) {
  await eventually(async () => !(await portAnswers(GATEWAY_PORT)), 60000, `port ${GATEWAY_PORT} to be free`);
  const bridge = await tests.startBridge("installed");
  const page = await tests.openPage(bridge);
  await page.getByText("快捷操作").waitFor({ timeout: ms });
  await page.getByRole("button", { name: "启动服务" }).click();
  await eventually(() => portAnswers(GATEWAY_PORT), ms, "the gateway to listen");
  return { bridge, page };
}

// Opens the bridge's page; `hosted` installs the host object first, as the window does. With
// `origin` (e.g. the Windows window's, from /__orvane/windows-origin) the page opens there,
// each request to that origin answered by the bridge through request interception, as the
// window answers them: the host script's calls too, posted relative to the page.
export async function openPage(browser, bridge, { hosted = true, origin } = {}) {
  const page = await browser.context.newPage();
  if (hosted) {
    const script = await (await fetch(new URL("__orvane/host.js", bridge.url))).text();
    await page.addInitScript({ content: script });
  }
  if (origin) await page.route((url) => url.origin === origin, (route) => answerFromBridge(route, bridge));
  await page.goto(origin ? `${origin}/` : bridge.url);
  return page;
}

async function answerFromBridge(route, bridge) {
  const request = route.request();
  const { pathname, search } = new URL(request.url());
  const body = request.postDataBuffer();
  try {
    const answer = await fetch(new URL(pathname + search, bridge.url), {
      method: request.method(),
      ...(body && { body, headers: { "content-type": request.headers()["content-type"] ?? "text/plain" } }),
    });
    const answered = Buffer.from(await answer.arrayBuffer());
    await route.fulfill({ status: answer.status, contentType: answer.headers.get("content-type") ?? undefined, body: answered });
  } catch {
    // The bridge or the page has ended (the test is cleaning up): nothing is left to answer.
    await route.abort("connectionrefused").catch(() => {});
  }
}

export async function screenshot(page, name) {
  mkdirSync(resultsDir, { recursive: true });
  const path = join(resultsDir, `${name}.png`);
  await page.screenshot({ path });
  return path;
}

// Waits until `predicate()` holds, polling; fails after `ms`.
export async function eventually(predicate, ms = 15000, what = "condition") {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if (await predicate()) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

// The page's calls of the host object as they go to the bridge, by command: how many were sent
// and how many are still waiting for their answer (the back end logs a call before it answers).
export function watchCalls(page) {
  const sent = new Map();
  const waiting = new Map();
  const commandOf = (request) => {
    if (!request.url().endsWith("/__orvane/bridge")) return null;
    try {
      return JSON.parse(request.postData() ?? "").command ?? null;
    } catch {
      return null;
    }
  };
  const add = (map, key, n) => map.set(key, (map.get(key) ?? 0) + n);
  page.on("request", (request) => {
    const command = commandOf(request);
    if (command) add(sent, command, 1), add(waiting, command, 1);
  });
  const answered = (request) => {
    const command = commandOf(request);
    if (command) add(waiting, command, -1);
  };
  page.on("requestfinished", answered);
  page.on("requestfailed", answered);
  return {
    sent: (command) => sent.get(command) ?? 0,
    waiting: (command) => waiting.get(command) ?? 0,
    // Waits until `command` was sent more than `before` times and every one has its answer.
    async answered(command, before, ms = 30000) {
      await eventually(() => this.sent(command) > before && this.waiting(command) === 0, ms, `the answer of ${command}`);
    },
  };
}

// A file of a testbed distribution's home (e.g. ".orvane/.env") as the agent sees it; "" when missing.
export function distroFile(bridge, path, distro = "Ubuntu") {
  const file = join(bridge.state, "distros", distro, "home", path);
  return existsSync(file) ? readFileSync(file, "utf8") : "";
}

// Whether the process named by a testbed pid file still runs (a zombie counts as ended: only
// its parent may reap it).
export function pidFileRuns(file) {
  try {
    const pid = Number(readFileSync(file, "utf8").trim());
    return Number.isInteger(pid) && pid > 0 && !/^\d+ \(.*\) Z/s.test(readFileSync(`/proc/${pid}/stat`, "utf8"));
  } catch {
    return false;
  }
}
