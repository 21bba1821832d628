// The chat page against the stand-in agent's gateway: started from the dashboard on the
// testbed, reached by the page on 127.0.0.1:8642 with its bearer token.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { beforeEach, describe, test } from "node:test";
import { browserTests, eventually, openWithGateway, screenshot, watchCalls } from "./harness.mjs";

const INPUT = "输入消息... (Enter 发送, Shift+Enter 换行)";
const TASK_POLL_LINE = "[任务] 获取正在执行的任务...";

const countOf = (text, line) => text.split("\n").filter((l) => l.includes(line)).length;

const tests = browserTests();
let bridge;
let page;

beforeEach(async () => {
  ({ bridge, page } = await openWithGateway(tests, 30000));
});

async function openChat() {
  await page.getByRole("button", { name: "聊天" }).click();
  await page.getByText("(localhost)").waitFor({ timeout: 30000 });
  await page.getByPlaceholder(INPUT).waitFor({ state: "visible" });
  await eventually(() => page.getByPlaceholder(INPUT).isEnabled(), 15000, "the input to be enabled");
}

async function send(text) {
  const input = page.getByPlaceholder(INPUT);
  await input.fill(text);
  await input.press("Enter");
}

function exchangeBodies() {
  const bodies = [];
  page.on("request", (request) => {
    if (request.method() === "POST" && request.url().endsWith("/v1/responses")) bodies.push(JSON.parse(request.postData()));
  });
  return bodies;
}

describe("chat with the stand-in gateway", () => {
  test("a first message and its reply are shown and stored; the next one carries the reply's id", async () => {
    const bodies = exchangeBodies();
    await openChat();

    await send("hello **there**");
    // The reply shows as plain text until the Markdown view has loaded: wait for the emphasis.
    await page.locator("strong", { hasText: "there" }).waitFor({ timeout: 30000 });
    assert.equal(await page.locator("strong", { hasText: "there" }).count(), 1);
    await page.getByText("Echo (turn 1): hello").waitFor();
    assert.deepEqual(bodies[0], { model: "orvane-agent", input: "hello **there**", stream: false });

    await send("again");
    await page.getByText("Echo (turn 2): again").waitFor({ timeout: 30000 });
    assert.match(bodies[1].previous_response_id, /^resp_/);
    assert.deepEqual(Object.keys(bodies[1]), ["model", "input", "previous_response_id", "stream"]);
    await screenshot(page, "chat-two-turns");

    // The conversation lives in the page's own database: a reload shows it again.
    await page.reload();
    await page.getByText("快捷操作").waitFor({ timeout: 30000 });
    await openChat();
    await page.getByText("Echo (turn 2): again").waitFor({ timeout: 15000 });
    await page.locator('[data-testid="message"]').nth(3).waitFor();
    assert.equal(await page.locator('[data-testid="message"]').count(), 4);
  });

  test("an attachment travels with the message", async () => {
    const bodies = exchangeBodies();
    await openChat();
    await page.getByTestId("file-picker").setInputFiles({ name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("hello file") });
    await page.getByTestId("attachment").waitFor();
    await send("see file");
    await page.getByText("Attachments: file notes.txt").waitFor({ timeout: 30000 });
    assert.deepEqual(bodies[0].input, [
      { type: "text", text: "see file" },
      { type: "text", text: `[文件: notes.txt]\n${Buffer.from("hello file").toString("base64")}` },
    ]);
    await page.getByText("[文件: notes.txt]").first().waitFor();
  });

  test("a slow answer shows the 15-second notice, then the running tasks; stop ends the polls", async () => {
    writeFileSync(join(bridge.state, "gateway-switches.json"), JSON.stringify({ delay_seconds: 60 }));
    const calls = watchCalls(page);
    await openChat();
    await send("take your time");
    await page.getByText("正在思考...").waitFor({ timeout: 10000 });

    await page.getByText("正在执行任务，这可能需要几分钟甚至更长时间...", { exact: false }).waitFor({ timeout: 20000 });
    await page.getByText(/正在执行以下任务:|任务可能已完成，正在等待 Orvane 返回结果.../).waitFor({ timeout: 15000 });
    await eventually(() => countOf(bridge.log(), TASK_POLL_LINE) >= 2, 15000, "a second task poll");
    await screenshot(page, "chat-slow-answer");

    await page.getByTitle("停止生成").click();
    await page.getByTitle("发送消息").waitFor();
    // A poll sent just before the stop is logged by the time it is answered.
    await eventually(() => calls.waiting("get_running_tasks") === 0, 15000, "the last poll's answer");
    const sent = calls.sent("get_running_tasks");
    const polls = countOf(bridge.log(), TASK_POLL_LINE);
    await new Promise((resolve) => setTimeout(resolve, 11000));
    assert.equal(calls.sent("get_running_tasks"), sent);
    assert.equal(countOf(bridge.log(), TASK_POLL_LINE), polls);
  });
});
