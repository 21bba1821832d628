import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { chatStore, type ChatStore } from "../../lib/chat/ChatStore";
import { gatewayClient } from "../../lib/gateway/GatewayClient";
import { installHost, type Answers } from "../../test/host";
import { service } from "../../test/records";
import { ChatPage } from "./ChatPage";
import { SLOW_REPLY_NOTICE } from "./notices";
import { flush, freshStore, scriptedClient, until, untilRendered, usePageClock } from "../../test/chat";

// Counts the renders of each reply's Markdown; the view itself is the real one.
const markdown = vi.hoisted(() => ({ renders: [] as string[] }));
vi.mock("./MarkdownView", async (importOriginal) => {
  const actual = await importOriginal<typeof import("./MarkdownView")>();
  return {
    default: (props: { content: string }) => {
      markdown.renders.push(props.content);
      return actual.default(props);
    },
  };
});
const markdownRenders = (content: string) => markdown.renders.filter((rendered) => rendered === content).length;

let gateway: ReturnType<typeof scriptedClient>;
let store: ChatStore;

const STORE_OPERATIONS = [
  "createConversation",
  "listConversations",
  "updateConversation",
  "deleteConversation",
  "addMessage",
  "listMessages",
] as const;

/** Points the page's shared store and client at a fresh database and a scripted gateway. */
function standIns(resolved?: Parameters<typeof scriptedClient>[0]) {
  store = freshStore();
  for (const operation of STORE_OPERATIONS) {
    vi.spyOn(chatStore, operation).mockImplementation((store[operation] as (...args: unknown[]) => never).bind(store));
  }
  gateway = scriptedClient(resolved);
  vi.spyOn(gatewayClient, "resolveGatewayHost").mockImplementation(gateway.client.resolveGatewayHost);
  vi.spyOn(gatewayClient, "streamResponse").mockImplementation(gateway.client.streamResponse);
  vi.spyOn(gatewayClient, "abort").mockImplementation(gateway.client.abort);
}

beforeEach(() => {
  usePageClock();
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const settle = () => act(() => flush());

async function showPage({ running = true, answers = {} as Answers, resolved = undefined as Parameters<typeof scriptedClient>[0] } = {}) {
  standIns(resolved);
  const host = installHost({ get_service_status: service(running), get_running_tasks: [], ...answers });
  const onNavigate = vi.fn();
  const view = render(<ChatPage onNavigate={onNavigate} />);
  await settle();
  return { ...host, onNavigate, view };
}

const input = () => screen.getByPlaceholderText("输入消息... (Enter 发送, Shift+Enter 换行)") as HTMLTextAreaElement;

async function type(text: string) {
  fireEvent.change(input(), { target: { value: text } });
}

async function pressEnter(shiftKey = false) {
  fireEvent.keyDown(input(), { key: "Enter", shiftKey });
  await settle();
}

describe("ChatPage header and input", () => {
  it("shows the connecting state, then the host while the service runs", async () => {
    standIns();
    let finish!: (value: { host: string }) => void;
    vi.spyOn(gatewayClient, "resolveGatewayHost").mockImplementation(() => new Promise((resolve) => (finish = resolve)));
    installHost({ get_service_status: service(true) });
    render(<ChatPage onNavigate={vi.fn()} />);
    await settle();
    expect(screen.getByText("(连接中...)")).toBeInTheDocument();
    expect(input()).toBeDisabled();

    await act(async () => finish({ host: "172.22.3.4" }));
    await settle();
    expect(screen.getByText("(172.22.3.4)")).toBeInTheDocument();
    expect(input()).toBeEnabled();
    expect(screen.getByText("开始与 Orvane 对话")).toBeInTheDocument();
  });

  it.each([
    ["the service is stopped", { running: false, outside: false }],
    ["the page runs outside the host", { running: true, outside: true }],
  ])("keeps the input disabled and says the service is not started when %s", async (_, { running, outside }) => {
    standIns();
    if (!outside) installHost({ get_service_status: service(running) });
    render(<ChatPage onNavigate={vi.fn()} />);
    await settle();
    expect(screen.getByText("(服务未启动)")).toBeInTheDocument();
    expect(input()).toBeDisabled();
  });

  it("polls the service status every 10 seconds", async () => {
    const { callsOf } = await showPage();
    expect(callsOf("get_service_status")).toHaveLength(1);
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    expect(callsOf("get_service_status")).toHaveLength(3);
  });

  it("sends on Enter, not on Shift+Enter, and offers stop while the reply is pending", async () => {
    await showPage();
    await type("line one");
    await pressEnter(true);
    expect(gateway.exchanges).toHaveLength(0);

    await type("  hello  ");
    await pressEnter();
    await act(() => until(() => gateway.exchanges.length === 1));
    await settle();
    expect(gateway.last().text).toBe("hello");
    expect(input().value).toBe("");
    expect(input()).toBeDisabled();
    expect(screen.getByText("正在思考...")).toBeInTheDocument();
    expect(screen.queryByTitle("发送消息")).toBeNull();

    fireEvent.click(screen.getByTitle("停止生成"));
    await settle();
    expect(gatewayClient.abort).toHaveBeenCalled();
    expect(screen.getByTitle("发送消息")).toBeInTheDocument();
    expect(screen.getByText("正在思考...")).toBeInTheDocument();
  });

  it("shows the pending reply's notice line by line", async () => {
    await showPage();
    await type("slow");
    await pressEnter();
    await act(() => until(() => gateway.exchanges.length === 1));
    await act(() => vi.advanceTimersByTimeAsync(15_000));
    const notice = screen.getByText((_, element) => element?.textContent === SLOW_REPLY_NOTICE && element.tagName === "DIV");
    expect(notice).toHaveClass("whitespace-pre-wrap");
  });

  it("renders the reply as Markdown", async () => {
    // The lazily loaded renderer takes over on React's real clock.
    vi.useRealTimers();
    await showPage();
    await type("hi");
    await pressEnter();
    await act(() => until(() => gateway.exchanges.length === 1));
    await act(async () => gateway.last().reply(["**bold** answer"], "resp_1"));
    await settle();
    await untilRendered(() => screen.queryByText("bold") !== null, "the rendered reply");
    expect(screen.getByText("bold").tagName).toBe("STRONG");
    const [user, agent] = screen.getAllByTestId("message");
    expect(within(user).getByText("你")).toBeInTheDocument();
    expect(within(agent).getByText("Orvane")).toBeInTheDocument();
  }, 20_000);
});

describe("ChatPage banner", () => {
  it.each([
    ["API Key 无效或已过期，请前往 AI 配置页面检查", true],
    ["Orvane Gateway 连接失败，请确保服务正在运行", false],
  ])("shows %j with the settings button %s", async (message, offersSettings) => {
    const { onNavigate } = await showPage();
    await type("hi");
    await pressEnter();
    await act(() => until(() => gateway.exchanges.length === 1));
    await act(async () => gateway.last().fail(message));
    await settle();

    expect(screen.getByRole("alert")).toHaveTextContent(message);
    expect(screen.getByText(`错误: ${message}`)).toBeInTheDocument();
    const button = screen.queryByRole("button", { name: "去设置" });
    expect(button !== null).toBe(offersSettings);
    if (button) {
      fireEvent.click(button);
      expect(onNavigate).toHaveBeenCalledWith("config");
    }
  });

  it("shows the host resolution failure", async () => {
    await showPage({ resolved: { host: "localhost", error: "无法连接到 Orvane API" } });
    expect(screen.getByRole("alert")).toHaveTextContent("无法连接到 Orvane API");
  });
});

describe("ChatPage attachments and conversations", () => {
  it("reads picked files into chips, removes one and sends the rest", async () => {
    // The file reader runs on the real clock.
    vi.useRealTimers();
    await showPage();
    const picker = screen.getByTestId("file-picker") as HTMLInputElement;
    expect(picker).toHaveAttribute("accept", "image/*,.pdf,.txt,.md,.json,.csv,.xlsx,.doc,.docx");
    const files = [
      new File(["png-bytes"], "a.png", { type: "image/png" }),
      new File(["hello"], "notes.txt", { type: "text/plain" }),
      new File(["x"], "drop.md", { type: "text/markdown" }),
    ];
    fireEvent.change(picker, { target: { files } });
    await untilRendered(() => screen.queryAllByTestId("attachment").length === 3, "the chips");
    expect(picker.value).toBe("");
    expect(screen.getByAltText("a.png")).toHaveAttribute("src", `data:image/png;base64,${btoa("png-bytes")}`);

    fireEvent.click(screen.getByLabelText("移除 drop.md"));
    fireEvent.click(screen.getByTitle("发送消息"));
    await act(() => until(() => gateway.exchanges.length === 1));
    await settle();

    expect(gateway.last().text).toBe("");
    expect(gateway.last().attachments).toEqual([
      { type: "image", name: "a.png", data: btoa("png-bytes"), mimeType: "image/png" },
      { type: "file", name: "notes.txt", data: btoa("hello"), mimeType: "text/plain" },
    ]);
    expect(screen.queryAllByTestId("attachment")).toHaveLength(0);
    expect(screen.getByText("[图片: a.png] [文件: notes.txt]")).toBeInTheDocument();
  });

  it("offers delete only while a conversation is open, and 新建 opens an empty one", async () => {
    await showPage();
    expect(screen.queryByTitle("删除对话")).toBeNull();
    fireEvent.click(screen.getByTitle("新对话"));
    await untilRendered(() => screen.queryByTitle("删除对话") !== null, "the delete button");
    fireEvent.click(screen.getByTitle("删除对话"));
    await untilRendered(() => screen.queryByTitle("删除对话") === null, "the deletion");
    expect(await store.listConversations()).toEqual([]);
  });

  it("lists the work process while switched on and a reply is pending", async () => {
    await showPage({ answers: { get_orvane_work_process: ["Executing tool: memory_search", "Executing tool: memory_search"] } });
    fireEvent.click(screen.getByLabelText("查看工作过程"));
    await type("hi");
    await pressEnter();
    await untilRendered(() => screen.queryByTestId("work-process") !== null, "the work-process panel");
    const panel = screen.getByTestId("work-process");
    expect(panel).toHaveTextContent("Orvane 工作过程：");
    expect(within(panel).getAllByText("Executing tool: memory_search")).toHaveLength(1);
    expect(within(panel).getByText("▸")).toBeInTheDocument();

    fireEvent.click(screen.getByTitle("停止生成"));
    await settle();
    expect(screen.queryByTestId("work-process")).toBeNull();
  });
});

describe("ChatPage rendering", () => {
  it("leaves an answered reply alone while the next one is pending and the work process polls", async () => {
    // The lazily loaded renderer and the 2 s poll run on the real clock.
    vi.useRealTimers();
    let polls = 0;
    await showPage({ answers: { get_orvane_work_process: () => [`step ${++polls}`] } });
    const answer = "Run:\n\n```python\nprint(1)\n```";
    await type("first");
    await pressEnter();
    await act(() => until(() => gateway.exchanges.length === 1));
    await act(async () => gateway.last().reply([answer], "resp_1"));
    await untilRendered(() => screen.queryByText("print") !== null, "the highlighted reply");
    await settle();
    const shown = markdownRenders(answer);

    fireEvent.click(screen.getByLabelText("查看工作过程"));
    await type("second");
    await pressEnter();
    await act(() => until(() => gateway.exchanges.length === 2));
    await untilRendered(() => screen.queryByText("step 2") !== null, "the second work-process poll");
    expect(screen.getByText("正在思考...")).toBeInTheDocument();
    expect(screen.getAllByTestId("message")).toHaveLength(4);
    expect(markdownRenders(answer)).toBe(shown);
  }, 20_000);
});
