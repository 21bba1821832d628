// The chat page's failure paths and conversation handling against the stand-in gateway on the
// installed testbed: a gateway that goes away, an error answer that points to the AI page, new
// and deleted conversations, and the agent's work process while a reply is pending.
import assert from "node:assert/strict";
import { appendFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { beforeEach, describe, test } from "node:test";
import { browserTests, eventually, openWithGateway, screenshot } from "./harness.mjs";

// Each wait ends as soon as its thing shows; a loaded machine runs every WSL call slowly.
const WAIT = 120000;

const INPUT = "输入消息... (Enter 发送, Shift+Enter 换行)";
const NO_GATEWAY = "Orvane Gateway 连接失败，请确保服务正在运行";
const BAD_KEY = "API Key 无效或已过期，请前往 AI 配置页面检查";

const tests = browserTests();
let bridge;
let page;

beforeEach(async () => {
  ({ bridge, page } = await openWithGateway(tests, WAIT));
});

const gatewaySwitches = (switches) => writeFileSync(join(bridge.state, "gateway-switches.json"), JSON.stringify(switches));
const banner = () => page.getByRole("alert");
const messages = () => page.locator('[data-testid="message"]');
const emptyChat = () => page.getByText("开始与 Orvane 对话");

async function openChat() {
  await page.getByRole("navigation").getByRole("button", { name: "聊天" }).click();
  await page.getByText("(localhost)").waitFor({ timeout: WAIT });
  await eventually(() => page.getByPlaceholder(INPUT).isEnabled(), WAIT, "the input to be enabled");
}

async function send(text) {
  const input = page.getByPlaceholder(INPUT);
  await input.fill(text);
  await input.press("Enter");
}

describe("chat failure paths", () => {
  test("a gateway stopped under a pending reply ends in the connection banner; the page then shows the service down", async () => {
    gatewaySwitches({ delay_seconds: 60 });
    await openChat();
    await send("are you there");
    await page.getByText("正在思考...").waitFor({ timeout: 10000 });
    await page.evaluate(() => window.__ORVANE_HOST__.invoke("stop_service", {}));

    // The request in flight breaks, the two more attempts find nothing listening.
    await banner().getByText(NO_GATEWAY, { exact: true }).waitFor({ timeout: WAIT });
    await page.getByText(`错误: ${NO_GATEWAY}`, { exact: true }).waitFor();
    assert.equal(await banner().getByRole("button", { name: "去设置" }).count(), 0);
    await page.getByTitle("发送消息").waitFor();

    // The next status poll finds the gateway stopped: the input is closed.
    await page.getByText("(服务未启动)").waitFor({ timeout: WAIT });
    assert.equal(await page.getByPlaceholder(INPUT).isDisabled(), true);
    await screenshot(page, "chat-gateway-gone");
  });

  test("an invalid key at the gateway offers 去设置, which opens the AI page", async () => {
    gatewaySwitches({ invalid_api_key: true });
    await openChat();
    await send("hello");
    // Three attempts, 3 seconds apart, then the mapped text.
    await banner().getByText(BAD_KEY, { exact: true }).waitFor({ timeout: WAIT });
    await page.getByText(`错误: ${BAD_KEY}`, { exact: true }).waitFor();
    await screenshot(page, "chat-invalid-key");
    await banner().getByRole("button", { name: "去设置" }).click();
    await page.getByText("AI 模型配置").waitFor({ timeout: WAIT });
    assert.equal(await page.getByPlaceholder(INPUT).count(), 0);
  });

  test("a new conversation starts empty; deleting opens the one left, then none, and a reload agrees", async () => {
    await openChat();
    await send("first");
    await page.getByText("Echo (turn 1): first").waitFor({ timeout: WAIT });

    await page.getByRole("button", { name: "新建" }).click();
    await emptyChat().waitFor();
    assert.equal(await messages().count(), 0);
    await send("second");
    await page.getByText("Echo (turn 1): second").waitFor({ timeout: WAIT });
    assert.equal(await messages().count(), 2);

    // Deleting the open conversation opens the most recently updated one that is left.
    await page.getByTitle("删除对话").click();
    await page.getByText("Echo (turn 1): first").waitFor({ timeout: WAIT });
    assert.equal(await page.getByText("second").count(), 0);
    assert.equal(await messages().count(), 2);
    await page.reload();
    await page.getByText("快捷操作").waitFor({ timeout: WAIT });
    await openChat();
    await page.getByText("Echo (turn 1): first").waitFor({ timeout: WAIT });
    assert.equal(await page.getByText("second").count(), 0);

    // The last one gone, the page is empty and offers no deletion; so it stays after a reload.
    await page.getByTitle("删除对话").click();
    await emptyChat().waitFor({ timeout: WAIT });
    assert.equal(await page.getByTitle("删除对话").count(), 0);
    await page.reload();
    await page.getByText("快捷操作").waitFor({ timeout: WAIT });
    await openChat();
    await emptyChat().waitFor({ timeout: WAIT });
    assert.equal(await messages().count(), 0);
    assert.equal(await page.getByTitle("删除对话").count(), 0);
  });

  test("with 查看工作过程 on, a pending reply shows the agent's recent work once per line, gone when it ends", async () => {
    // The reply stays pending however slowly the work process is read; stopping ends it.
    gatewaySwitches({ delay_seconds: 600 });
    // Lines of the agent's log: a repeated one, a tool call shown by its name, and one that
    // names nothing the panel shows.
    const agentLog = join(bridge.state, "distros/Ubuntu/home/.orvane/logs/agent.log");
    const stamp = "2026-01-01 10:00:00,000";
    appendFileSync(agentLog, [
      `${stamp} INFO orvane.agent: Reading the skills index`,
      `${stamp} INFO orvane.agent: Reading the skills index`,
      `${stamp} DEBUG orvane.tools: tool_call web_search`,
      `${stamp} DEBUG orvane.agent: cache warm`,
      "",
    ].join("\n"));
    await openChat();
    await page.getByText("查看工作过程").click();
    await send("work slowly");

    const panel = page.getByTestId("work-process");
    await panel.getByText("Orvane 工作过程：").waitFor({ timeout: WAIT });
    const row = (text) => panel.locator("div.flex", { has: page.getByText(text, { exact: true }) });
    await row("web_search").waitFor({ timeout: WAIT });
    assert.equal(await row(`${stamp} INFO orvane.agent: Reading the skills index`).count(), 1);
    assert.equal(await row("web_search").count(), 1);
    assert.equal(await panel.getByText("cache warm").count(), 0);
    assert.equal(await panel.getByText("▸").count(), await panel.locator("div.flex").count());
    // The gateway's own lines follow while it works: the tool it runs, by its name.
    await row("memory_search").waitFor({ timeout: WAIT });
    await screenshot(page, "chat-work-process");

    await page.getByTitle("停止生成").click();
    await panel.waitFor({ state: "detached" });
  });
});
