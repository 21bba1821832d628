import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ChatStore } from "../../lib/chat/ChatStore";
import { installHost } from "../../test/host";
import { ChatController } from "./ChatController";
import { NO_TASK_NOTICE, SLOW_REPLY_NOTICE, tasksNotice } from "./notices";
import { flush, freshStore, scriptedClient, until, usePageClock } from "../../test/chat";

let store: ChatStore;
let gateway: ReturnType<typeof scriptedClient>;
let controllers: ChatController[];

beforeEach(() => {
  usePageClock();
  vi.spyOn(console, "error").mockImplementation(() => {});
  store = freshStore();
  gateway = scriptedClient();
  controllers = [];
});

afterEach(() => {
  controllers.forEach((controller) => controller.leave());
});

async function showPage(workProcess = false) {
  const controller = new ChatController(workProcess, { store, client: gateway.client });
  controllers.push(controller);
  controller.show();
  await until(() => !controller.getState().isConnecting, "host resolution");
  await flush();
  return controller;
}

const pendingText = (controller: ChatController) => controller.getState().messages.at(-1)?.content;

async function advance(ms: number) {
  await vi.advanceTimersByTimeAsync(ms);
  await flush();
}

describe("ChatController showing the page", () => {
  it("resolves the host once and opens the most recently updated conversation with its messages", async () => {
    vi.setSystemTime(1000);
    const older = await store.createConversation("older");
    await store.addMessage(older.id, "user", "old question");
    vi.setSystemTime(2000);
    const newer = await store.createConversation("newer");
    await store.addMessage(newer.id, "user", "new question");

    const controller = await showPage();
    controller.show();
    await flush();

    const state = controller.getState();
    expect(gateway.client.resolveGatewayHost).toHaveBeenCalledTimes(1);
    expect(state).toMatchObject({ isConnecting: false, apiHost: "localhost", error: null, currentConversationId: newer.id });
    expect(state.conversations.map((c) => c.name)).toEqual(["newer", "older"]);
    expect(state.messages.map((m) => m.content)).toEqual(["new question"]);
  });

  it("shows the banner text and keeps the loopback host when the host cannot be resolved", async () => {
    gateway = scriptedClient({ host: "localhost", error: "无法连接到 Orvane API" });
    const controller = await showPage();
    expect(controller.getState()).toMatchObject({ apiHost: "localhost", error: "无法连接到 Orvane API" });
  });
});

describe("ChatController sending", () => {
  it("creates a conversation for the first message and stores the message and the reply under it", async () => {
    const controller = await showPage();
    const sending = controller.sendMessage("你好");
    await until(() => gateway.exchanges.length === 1, "the exchange");

    const { currentConversationId, conversations, messages, isLoading } = controller.getState();
    expect(conversations[0]).toMatchObject({ id: currentConversationId, name: `对话 ${new Date().toLocaleString("zh-CN")}` });
    expect(isLoading).toBe(true);
    expect(messages.map((m) => [m.role, m.content, m.isStreaming])).toEqual([
      ["user", "你好", undefined],
      ["assistant", "", true],
    ]);
    expect(gateway.last()).toMatchObject({ host: "localhost", text: "你好", previousResponseId: undefined });

    vi.setSystemTime(Date.now() + 5_000);
    gateway.last().reply(["part one", "part two"], "resp_1");
    await sending;

    expect(controller.getState().isLoading).toBe(false);
    expect(controller.getState().messages.at(-1)).toMatchObject({ content: "part two", isStreaming: false });
    const stored = await store.listMessages(currentConversationId!);
    expect(stored.map((m) => [m.role, m.content, m.toolCalls])).toEqual([
      ["user", "你好", undefined],
      ["assistant", "part two", []],
    ]);
    expect((await store.listConversations())[0].lastResponseId).toBe("resp_1");
  });

  it("sends the previous reply's id with the next message of the conversation", async () => {
    const controller = await showPage();
    const first = controller.sendMessage("one");
    await until(() => gateway.exchanges.length === 1);
    gateway.last().reply(["a"], "resp_1");
    await first;

    const second = controller.sendMessage("two");
    await until(() => gateway.exchanges.length === 2);
    expect(gateway.last().previousResponseId).toBe("resp_1");
    gateway.last().reply(["b"], "resp_2");
    await second;
  });

  it("stores a reply without text as the text the pending reply shows", async () => {
    installHost({ get_running_tasks: [] });
    const controller = await showPage();
    const sending = controller.sendMessage("slow");
    await until(() => gateway.exchanges.length === 1);
    await advance(15_000);
    gateway.last().reply([], "resp_1");
    await sending;
    const stored = await store.listMessages(controller.getState().currentConversationId!);
    expect(stored.at(-1)?.content).toBe(SLOW_REPLY_NOTICE);
  });

  it("writes one token per attachment before the text", async () => {
    const controller = await showPage();
    const images = ["a.png", "b.png"].map((name) => ({ type: "image" as const, name, data: "AAAA", mimeType: "image/png" }));
    void controller.sendMessage("hi", images);
    await until(() => gateway.exchanges.length === 1);
    expect(controller.getState().messages[0].content).toBe("[图片: a.png] [图片: b.png]\nhi");
    expect(gateway.last()).toMatchObject({ text: "hi", attachments: images });

    const file = { type: "file" as const, name: "n.txt", data: "AA", mimeType: "text/plain" };
    gateway.last().reply(["ok"], "r1");
    await until(() => !controller.getState().isLoading);
    void controller.sendMessage("", [file]);
    await until(() => gateway.exchanges.length === 2);
    expect(controller.getState().messages.at(-2)?.content).toBe("[文件: n.txt]");
  });

  it("shows a failure in the banner and the pending reply and stores nothing for it", async () => {
    const controller = await showPage();
    const sending = controller.sendMessage("hi");
    await until(() => gateway.exchanges.length === 1);
    gateway.last().fail("API Key 无效或已过期，请前往 AI 配置页面检查");
    await sending;

    expect(controller.getState()).toMatchObject({ isLoading: false, error: "API Key 无效或已过期，请前往 AI 配置页面检查" });
    expect(controller.getState().messages.at(-1)).toMatchObject({ content: "错误: API Key 无效或已过期，请前往 AI 配置页面检查", isStreaming: false });
    const id = controller.getState().currentConversationId!;
    expect((await store.listMessages(id)).map((m) => m.role)).toEqual(["user"]);
    expect((await store.listConversations())[0].lastResponseId).toBeUndefined();
  });

  it("sends nothing and shows no pending reply when the user's message cannot be stored", async () => {
    const controller = await showPage();
    vi.spyOn(store, "addMessage").mockRejectedValueOnce(new Error("quota"));
    await controller.sendMessage("hi");
    expect(gateway.exchanges).toHaveLength(0);
    expect(controller.getState()).toMatchObject({ isLoading: false, messages: [] });
  });

  it("stays pending with the reply shown when the reply cannot be stored", async () => {
    const controller = await showPage();
    const sending = controller.sendMessage("hi");
    await until(() => gateway.exchanges.length === 1);
    vi.spyOn(store, "addMessage").mockRejectedValueOnce(new Error("quota"));
    gateway.last().reply(["answer"], "resp_1");
    await sending;
    expect(controller.getState().isLoading).toBe(true);
    expect(pendingText(controller)).toBe("answer");
    controller.stopGeneration();
    expect(controller.getState().isLoading).toBe(false);
  });
});

describe("ChatController notices of a slow reply", () => {
  it("shows the 15-second notice, then follows the running tasks every 5 seconds until the reply", async () => {
    const answers: string[][] = [["下载 文件"], ["安装 依赖", "下载 文件"], []];
    const host = installHost({ get_running_tasks: () => answers.shift() ?? [] });
    const controller = await showPage();
    const sending = controller.sendMessage("do work");
    await until(() => gateway.exchanges.length === 1);

    await advance(14_999);
    expect(pendingText(controller)).toBe("");
    await advance(1);
    expect(pendingText(controller)).toBe(SLOW_REPLY_NOTICE);
    await advance(4_999);
    expect(host.callsOf("get_running_tasks")).toHaveLength(0);
    await advance(1);
    expect(pendingText(controller)).toBe(tasksNotice(["下载 文件"]));
    await advance(5_000);
    expect(pendingText(controller)).toBe("正在执行以下任务:\n• 安装 依赖\n• 下载 文件\n\n请耐心等待，或点击\"停止\"按钮取消...");
    await advance(5_000);
    expect(pendingText(controller)).toBe(NO_TASK_NOTICE);

    gateway.last().reply(["done"], "resp_1");
    await sending;
    await advance(20_000);
    expect(host.callsOf("get_running_tasks")).toHaveLength(3);
    expect(pendingText(controller)).toBe("done");
  });

  it("ends all polling and freezes the notice when stopped", async () => {
    const host = installHost({ get_running_tasks: ["task"] });
    const controller = await showPage();
    const sending = controller.sendMessage("do work");
    await until(() => gateway.exchanges.length === 1);
    await advance(20_000);
    expect(host.callsOf("get_running_tasks")).toHaveLength(1);

    controller.stopGeneration();
    await sending;
    await advance(60_000);

    expect(gateway.client.abort).toHaveBeenCalledTimes(1);
    expect(host.callsOf("get_running_tasks")).toHaveLength(1);
    expect(controller.getState().isLoading).toBe(false);
    expect(pendingText(controller)).toBe(tasksNotice(["task"]));
    expect((await store.listMessages(controller.getState().currentConversationId!)).map((m) => m.role)).toEqual(["user"]);
  });

  it("keeps the notice when the task poll fails", async () => {
    installHost({
      get_running_tasks: () => {
        throw "wsl gone";
      },
    });
    const controller = await showPage();
    void controller.sendMessage("do work");
    await until(() => gateway.exchanges.length === 1);
    await advance(25_000);
    expect(pendingText(controller)).toBe(SLOW_REPLY_NOTICE);
    expect(console.error).toHaveBeenCalledWith("[Chat] Failed to get running tasks:", "wsl gone");
  });
});

describe("ChatController polls that never answer", () => {
  it("start no task or work-process call while the previous one has not answered", async () => {
    const never = () => new Promise(() => {});
    const host = installHost({ get_orvane_work_process: never, get_running_tasks: never });
    const controller = await showPage(true);
    void controller.sendMessage("work");
    await until(() => gateway.exchanges.length === 1);
    await advance(60_000);
    expect(host.callsOf("get_orvane_work_process")).toHaveLength(1);
    expect(host.callsOf("get_running_tasks")).toHaveLength(1);
  });
});

describe("ChatController work process", () => {
  it("polls every 2 seconds while on and pending, adds new lines once and keeps the last 20", async () => {
    const batches = [["a", "b", "a"], ["b", "c"], Array.from({ length: 25 }, (_, i) => `line ${i}`)];
    const host = installHost({ get_orvane_work_process: () => batches.shift() ?? [], get_running_tasks: [] });
    const controller = await showPage(true);
    expect(host.callsOf("get_orvane_work_process")).toHaveLength(0);

    const sending = controller.sendMessage("work");
    await until(() => host.callsOf("get_orvane_work_process").length === 1, "the first work-process call");
    await flush();
    expect(controller.getState().workProcess).toEqual(["a", "b"]);
    await advance(2_000);
    expect(controller.getState().workProcess).toEqual(["a", "b", "c"]);
    await advance(2_000);
    expect(controller.getState().workProcess).toEqual(Array.from({ length: 20 }, (_, i) => `line ${i + 5}`));

    gateway.last().reply(["ok"], "r1");
    await sending;
    const calls = host.callsOf("get_orvane_work_process").length;
    await advance(10_000);
    expect(host.callsOf("get_orvane_work_process")).toHaveLength(calls);
    // The lines stay until the next send.
    expect(controller.getState().workProcess).toHaveLength(20);
    void controller.sendMessage("again");
    await until(() => gateway.exchanges.length === 2);
    expect(controller.getState().workProcess).toEqual([]);
  });

  it("starts and stops with the switch while a reply is pending", async () => {
    const host = installHost({ get_orvane_work_process: ["x"], get_running_tasks: [] });
    const controller = await showPage(false);
    void controller.sendMessage("work");
    await until(() => gateway.exchanges.length === 1);
    await advance(4_000);
    expect(host.callsOf("get_orvane_work_process")).toHaveLength(0);

    controller.setWorkProcessEnabled(true);
    await advance(4_000);
    expect(host.callsOf("get_orvane_work_process")).toHaveLength(3);
    controller.setWorkProcessEnabled(false);
    await advance(4_000);
    expect(host.callsOf("get_orvane_work_process")).toHaveLength(3);
  });
});

describe("ChatController conversations", () => {
  it("opens the most recently updated remaining conversation after a deletion, then none", async () => {
    vi.setSystemTime(1000);
    const a = await store.createConversation("a");
    vi.setSystemTime(2000);
    const b = await store.createConversation("b");
    await store.addMessage(b.id, "user", "in b");
    vi.setSystemTime(3000);
    const c = await store.createConversation("c");
    const controller = await showPage();
    expect(controller.getState().currentConversationId).toBe(c.id);

    await controller.deleteCurrentConversation();
    await flush();
    expect(controller.getState().currentConversationId).toBe(b.id);
    expect(controller.getState().messages.map((m) => m.content)).toEqual(["in b"]);

    await controller.deleteCurrentConversation();
    await flush();
    expect(controller.getState()).toMatchObject({ currentConversationId: a.id, messages: [] });
    expect(await store.listMessages(b.id)).toEqual([]);

    await controller.deleteCurrentConversation();
    await flush();
    expect(controller.getState()).toMatchObject({ currentConversationId: null, messages: [], conversations: [] });
    // Nothing open: nothing to delete.
    await controller.deleteCurrentConversation();
    expect(await store.listConversations()).toEqual([]);
  });

  it("opens a new empty conversation at the head of the list", async () => {
    const old = await store.createConversation("old");
    await store.addMessage(old.id, "user", "x");
    const controller = await showPage();
    vi.setSystemTime(Date.now() + 1_000);
    const created = await controller.createNewConversation();
    await flush();
    expect(controller.getState().currentConversationId).toBe(created.id);
    expect(controller.getState().messages).toEqual([]);
    expect(controller.getState().conversations.map((c) => c.id)).toEqual([created.id, old.id]);
  });

  it("stores a reply that arrives after the page was left, and shows it on the next visit", async () => {
    const first = await showPage();
    const sending = first.sendMessage("question");
    await until(() => gateway.exchanges.length === 1);
    const conversationId = first.getState().currentConversationId;
    first.leave();

    vi.setSystemTime(Date.now() + 30_000);
    gateway.last().reply(["late answer"], "resp_late");
    await sending;

    const again = await showPage();
    await flush();
    expect(again.getState().currentConversationId).toBe(conversationId);
    expect(again.getState().messages.map((m) => m.content)).toEqual(["question", "late answer"]);
    expect(again.getState().conversations[0].lastResponseId).toBe("resp_late");
  });
});
