// The skills and logs pages against the real back end on the installed testbed: the stand-in
// agent's skills commands, the stand-in HTTPS skills mirror, and the gateway's log file.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { browserTests, eventually, screenshot, watchCalls } from "./harness.mjs";

// The mirror's address and CA are read from its state at activation, so settings come again.
const START_MIRROR = '"$ORVANE_TESTBED_ROOT/mirror/start" >/dev/null && . "$ORVANE_TESTBED_ROOT/settings.sh" >/dev/null';
// Without a user journal the back end reads the gateway's log file, which these lines fill.
const GATEWAY_LINES = ["INFO Orvane gateway 0.4.2 starting", "WARN slow model answer", "ERROR platform token refused", "DEBUG tick", "plain line"];
const WRITE_GATEWAY_LOG =
  'd="$ORVANE_TESTBED/distros/Ubuntu" && touch "$d/no-user-journal" && mkdir -p "$d/home/.orvane/logs" && ' +
  `printf '%s\\n' ${GATEWAY_LINES.map((line) => `'${line}'`).join(" ")} > "$d/home/.orvane/logs/gateway.log"`;

const tests = browserTests();
let bridge;

async function openAt(navLabel, prepare) {
  bridge = await tests.startBridge("installed", { prepare });
  const page = await tests.openPage(bridge);
  const calls = watchCalls(page);
  await page.getByText("快捷操作").waitFor({ timeout: 30000 });
  await page.getByRole("navigation").getByRole("button", { name: navLabel }).click();
  return { page, calls };
}

const skillCard = (page, name) =>
  page.getByTestId("skill-card").filter({ has: page.locator("h3", { hasText: new RegExp(`^${name}$`) }) });
const shownSkills = (page) => page.getByTestId("skill-card").locator("h3").allTextContents();
const mirrorRequests = () => readFileSync(join(bridge.state, "mirror/requests.log"), "utf8");

describe("skills page", () => {
  test("lists, browses, installs, inspects and removes skills, and searches the mirror", async () => {
    const { page, calls } = await openAt("技能管理", START_MIRROR);
    await page.getByRole("button", { name: "已安装 (3)" }).waitFor({ timeout: 30000 });
    for (const name of ["github-issues", "pdf", "web-search"]) await skillCard(page, name).waitFor();

    // The hub marks what is installed; installing docx moves it to the installed list.
    await page.getByRole("button", { name: "浏览 Hub" }).click();
    await skillCard(page, "docx").getByRole("button", { name: "安装" }).waitFor({ timeout: 30000 });
    await skillCard(page, "pdf").waitFor();  // listed on the hub, with no 安装 as it is installed
    assert.equal(await skillCard(page, "pdf").getByRole("button", { name: "安装" }).count(), 0);
    await skillCard(page, "docx").getByRole("button", { name: "安装" }).click();
    await eventually(async () => (await skillCard(page, "docx").getByRole("button", { name: "安装" }).count()) === 0, 30000, "docx installed");
    await page.getByRole("button", { name: "已安装 (4)" }).click();
    await skillCard(page, "docx").waitFor({ timeout: 30000 });

    // Its details come from the agent's inspect; the dialog removes it.
    await skillCard(page, "docx").getByRole("button", { name: "详情" }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByText("Orvane Team").waitFor({ timeout: 30000 });
    await dialog.getByText("MIT", { exact: true }).waitFor();
    assert.equal(await dialog.getByText("MIT", { exact: true }).count(), 1);
    await screenshot(page, "skills-detail");
    await dialog.getByRole("button", { name: "移除" }).click();
    await page.getByRole("button", { name: "已安装 (3)" }).waitFor({ timeout: 30000 });
    assert.equal(await skillCard(page, "docx").count(), 0);

    // The mirror source lists and searches over HTTPS through the back end. The last answer to
    // arrive fills the list, so each step waits for its own answer: the hub's listing, then the
    // mirror's (csv-analyst is only there), then the search's (pdf-tools alone; the mirror
    // records a request before it answers).
    const hubListings = calls.sent("browse_skills");
    await page.getByRole("button", { name: "浏览 Hub" }).click();
    await calls.answered("browse_skills", hubListings);
    await page.getByRole("button", { name: "ClawHub镜像" }).click();
    await eventually(async () => {
      const shown = await shownSkills(page);
      return shown.includes("csv-analyst") && !shown.includes("docx");
    }, 30000, "the mirror's listing");
    assert.match(mirrorRequests(), /\/v1\/skills\?page=1&size=27\n/);
    await page.getByPlaceholder("搜索技能...").fill("pdf");
    await eventually(async () => (await shownSkills(page)).join() === "pdf-tools", 30000, "the search's answer");
    assert.match(mirrorRequests(), /\/v1\/skills\?page=1&size=27&search=pdf\n/);
    await screenshot(page, "skills-mirror");
  });
});

describe("logs page", () => {
  test("shows the gateway's lines numbered and clears them", async () => {
    const { page } = await openAt("日志", WRITE_GATEWAY_LOG);
    await page.getByText(`(${GATEWAY_LINES.length} 行)`).waitFor({ timeout: 30000 });
    await eventually(async () => (await page.getByTestId("line-number").count()) === GATEWAY_LINES.length, 30000, "the numbered lines");
    assert.deepEqual(await page.getByTestId("line-number").allTextContents(), ["   1", "   2", "   3", "   4", "   5"]);
    assert.deepEqual(await page.getByTestId("line-text").allTextContents(), GATEWAY_LINES);
    await screenshot(page, "logs");

    await page.getByTestId("logs-clean").click();
    await page.getByText("暂无日志").waitFor({ timeout: 30000 });
    await page.getByText("(0 行)").waitFor();
    assert.equal(existsSync(join(bridge.state, "distros/Ubuntu/home/.orvane/logs/gateway.log")), false);
  });
});
