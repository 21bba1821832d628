// The messaging platforms page against the real back end on the installed testbed: the agent's
// .env in the distribution's home, and the visible console that the cmd stand-in records.
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { browserTests, distroFile, eventually, pidFileRuns, screenshot } from "./harness.mjs";

// Each wait ends as soon as its thing shows; a loaded machine runs every WSL call slowly.
const WAIT = 120000;

// Characters that bash, the stream editor or the line format could take for their own.
const TOKEN = String.raw`123:AB'c&d/e\f=g $HOME`;
const EMAIL = { 邮箱地址: "bot@example.org", 邮箱密码: "p@ss w'rd&1", "IMAP 服务器": "imap.example.org", "SMTP 服务器": "smtp.example.org" };
const CONSOLE = "cmd /K wsl -d Ubuntu bash /tmp/orvane_cmd.sh\n";

const tests = browserTests();
let bridge;
let page;

async function openChannels() {
  await page.getByText("快捷操作").waitFor({ timeout: WAIT });
  await page.getByRole("navigation").getByRole("button", { name: "消息平台" }).click();
  await page.getByRole("heading", { name: "消息平台", level: 2 }).waitFor({ timeout: WAIT });
}

// Selects a platform and waits until its record has loaded into the form.
async function select(id, name, firstField) {
  await page.getByTestId(`platform-${id}`).click();
  await page.getByRole("heading", { name: `${name} 配置` }).waitFor();
  await page.getByLabel(firstField).waitFor({ timeout: WAIT });
}

const field = (label) => page.getByLabel(label, { exact: false });
const result = () => page.getByTestId("channel-result");
const env = () => distroFile(bridge, ".orvane/.env");
const envLines = (prefix) => env().split("\n").filter((line) => line.startsWith(prefix));
const consoles = () => (existsSync(join(bridge.state, "consoles.log")) ? readFileSync(join(bridge.state, "consoles.log"), "utf8") : "");
const consoleOutput = () => (existsSync(join(bridge.state, "consoles.out")) ? readFileSync(join(bridge.state, "consoles.out"), "utf8") : "");

// A save answers only after the pass over all ten platforms' records: 25 WSL reads one after
// another, minutes on a machine that is busy with other builds.
async function waitForResult(headline, message) {
  await result().getByText(message, { exact: true }).waitFor({ timeout: 3 * WAIT });
  assert.equal(await result().getByText(headline, { exact: true }).count(), 1);
}

describe("messaging platforms page", () => {
  test("saves Telegram and e-mail into .env, shows them again after a reload, and tests them", async () => {
    bridge = await tests.startBridge("installed");
    page = await tests.openPage(bridge);
    await openChannels();

    await select("telegram", "Telegram", "Bot Token");
    await field("Bot Token").fill(TOKEN);
    await field("允许的用户 ID").fill("111,222");
    await page.getByRole("button", { name: "保存配置" }).click();
    await waitForResult("配置成功", "配置已保存");
    assert.deepEqual(envLines("TELEGRAM_"), [`TELEGRAM_BOT_TOKEN=${TOKEN}`, "TELEGRAM_ALLOWED_USERS=111,222"]);

    await select("email", "Email", "邮箱地址");
    for (const [label, value] of Object.entries(EMAIL)) await field(label).fill(value);
    await page.getByRole("button", { name: "保存配置" }).click();
    await waitForResult("配置成功", "配置已保存");
    assert.deepEqual(envLines("EMAIL_"), [
      `EMAIL_ADDRESS=${EMAIL.邮箱地址}`,
      `EMAIL_PASSWORD=${EMAIL.邮箱密码}`,
      `EMAIL_IMAP_HOST=${EMAIL["IMAP 服务器"]}`,
      `EMAIL_SMTP_HOST=${EMAIL["SMTP 服务器"]}`,
    ]);
    assert.ok(!bridge.log().includes(TOKEN) && !bridge.log().includes(EMAIL.邮箱密码), "a secret reached the application log");

    // A new page reads every value back from .env into its field.
    await page.reload();
    await openChannels();
    await select("telegram", "Telegram", "Bot Token");
    await eventually(async () => (await field("Bot Token").inputValue()) === TOKEN, WAIT, "the token in its field");
    assert.equal(await field("允许的用户 ID").inputValue(), "111,222");
    await select("email", "Email", "邮箱地址");
    await eventually(async () => (await field("邮箱地址").inputValue()) === EMAIL.邮箱地址, WAIT, "the address in its field");
    for (const [label, value] of Object.entries(EMAIL)) assert.equal(await field(label).inputValue(), value, label);
    await screenshot(page, "channels-email");

    // The test asks whether the platform's key is in .env.
    await page.getByRole("button", { name: "测试连接" }).click();
    await waitForResult("配置成功", "email 配置已就绪");
    await select("discord", "Discord", "Bot Token");
    await page.getByRole("button", { name: "测试连接" }).click();
    await waitForResult("配置失败", "discord 未配置，请先保存配置");
  });

  test("opens a console for a platform's set-up and for WhatsApp's pairing", async () => {
    bridge = await tests.startBridge("installed");
    page = await tests.openPage(bridge);
    await openChannels();
    const run = join(bridge.state, "run");
    const consolesEnd = () =>
      eventually(() => readdirSync(run).filter((n) => n.startsWith("console-")).every((n) => !pidFileRuns(join(run, n))), WAIT, "the consoles to end");

    await select("telegram", "Telegram", "Bot Token");
    await page.getByRole("button", { name: "打开终端", exact: true }).click();
    await waitForResult("配置成功", "已打开终端，请在终端中完成配置");
    // The console starts on its own after the answer, as a new window would.
    await eventually(() => consoles() === CONSOLE, WAIT, "the console's record");
    // Nobody types into the console, so the set-up saves nothing and the console ends.
    await eventually(() => consoleOutput().includes("Saved 0 settings for telegram"), WAIT, "the set-up in the console");
    await consolesEnd();
    assert.match(bridge.log(), /\[终端\] 已打开 WSL 终端运行: orvane gateway setup telegram\n/);

    await page.getByTestId("platform-whatsapp").click();
    await page.getByText("WhatsApp 需要通过终端进行扫码登录配置。点击下方按钮打开终端，按照提示完成设置。").waitFor({ timeout: WAIT });
    await page.getByRole("button", { name: "打开终端配置" }).click();
    await eventually(() => consoles() === CONSOLE + CONSOLE, WAIT, "a second console");
    await eventually(() => consoleOutput().includes("Pairing cancelled."), WAIT, "the pairing in the console");
    await consolesEnd();
    assert.match(bridge.log(), /\[终端\] 已打开 WSL 终端运行: orvane whatsapp\n/);
    // WhatsApp shows no result line; the button is usable again.
    await eventually(() => page.getByRole("button", { name: "打开终端配置" }).isEnabled(), WAIT, "the button enabled again");
    assert.equal(await result().count(), 0);
  });
});
