import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { ChannelConfig, ChannelTestResult } from "../../lib/types";
import { deferred, installHost, type Answers } from "../../test/host";
import { ChannelsPage } from "./ChannelsPage";
import { PLATFORMS, type PlatformId } from "./platforms";

type Args = Record<string, unknown>;
type Store = Partial<Record<PlatformId, ChannelConfig | null>>;

/** A record as the back end answers it for a known platform: all fields, null when not stored. */
function answerFor(platform: string, store: Store): ChannelConfig | null {
  if (platform in store) return store[platform as PlatformId] ?? null;
  if (platform === "whatsapp") return null;
  const extras = platform === "email" ? { address: null, imap_host: null, smtp_host: null } : platform === "feishu" ? { domain: "feishu" } : null;
  return { platform, bot_token: null, api_key: null, api_secret: null, app_id: null, home_channel: null, base_url: null, allowed_users: null, additional_config: extras };
}

async function showPage(store: Store = {}, answers: Answers = {}) {
  const host = installHost({ get_channel_config: (args: Args) => answerFor(args.platform as string, store), ...answers });
  render(<ChannelsPage />);
  await waitFor(() => expect(host.callsOf("get_channel_config")).toHaveLength(11));
  await act(async () => {});
  return host;
}

const tile = (id: PlatformId) => screen.getByTestId(`platform-${id}`);
const select = (id: PlatformId) => fireEvent.click(tile(id));
/** Selects a platform and waits until its record has loaded. */
async function show(id: PlatformId) {
  select(id);
  await waitFor(() => expect(screen.queryByTestId("spinner")).not.toBeInTheDocument());
}
/** A button by its own text, else by its label (text queries stay fast on large forms). */
const button = (name: string) =>
  screen.queryByText(name, { selector: "button" }) ?? screen.getByLabelText(name, { selector: "button" });
const field = (label: RegExp) => screen.getByLabelText(label) as HTMLInputElement;
const configured = () => PLATFORMS.filter(({ id }) => tile(id).getAttribute("data-configured") === "true").map(({ id }) => id);
const testResult = (fields: Partial<ChannelTestResult> = {}): ChannelTestResult => ({
  success: true,
  platform: "telegram",
  message: "telegram 配置已就绪",
  latency_ms: null,
  ...fields,
});

describe("ChannelsPage platforms", () => {
  it("lists the ten platforms and asks for each one's record in order, then the selected one", async () => {
    const { callsOf } = await showPage();
    expect(PLATFORMS.map(({ id }) => within(tile(id)).getByText(PLATFORMS.find((p) => p.id === id)!.name))).toHaveLength(10);
    expect(within(tile("feishu")).getByText("字节跳动企业协作")).toBeInTheDocument();
    const asked = callsOf("get_channel_config").map(([, args]) => (args as { platform: string }).platform);
    expect(asked.filter((_, index) => index !== 1)).toEqual(PLATFORMS.map(({ id }) => id));
    expect(asked).toContain("telegram");
    expect(tile("telegram")).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByRole("heading", { name: "Telegram 配置" })).toBeInTheDocument();
  });

  it("marks as configured only platforms that hold a stored value", async () => {
    await showPage({
      discord: { platform: "discord", bot_token: "d" },
      whatsapp: { platform: "whatsapp" },
      email: { platform: "email", additional_config: { address: "bot@example.org", imap_host: null, smtp_host: null } },
    });
    expect(configured()).toEqual(["discord", "whatsapp", "email"]);
    expect(within(tile("discord")).getByLabelText("已配置")).toBeInTheDocument();
    expect(within(tile("slack")).getByLabelText("未配置")).toBeInTheDocument();
  });

  it("counts a failed record as not configured and shows an empty form", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await showPage({}, {
      get_channel_config: ({ platform }: Args) => {
        if (platform === "telegram") throw "执行失败: no wsl";
        return answerFor(platform as string, { discord: { platform: "discord", bot_token: "x" } });
      },
    });
    expect(configured()).toEqual(["discord"]);
    expect(field(/Bot Token/).value).toBe("");
    expect(error).toHaveBeenCalledWith("加载 telegram 配置失败:", "执行失败: no wsl");
  });

  it.each([
    ["Discord's answer first", ["discord", "telegram"]],
    ["Telegram's answer first", ["telegram", "discord"]],
  ] as [string, ("telegram" | "discord")[]][])("shows Discord after Telegram then Discord, %s", async (_case, order) => {
    await showPage();
    await show("slack");
    const late = { telegram: deferred<ChannelConfig>(), discord: deferred<ChannelConfig>() };
    vi.mocked(window.__ORVANE_HOST__!.invoke).mockImplementation(
      async (_command: string, args: object) => late[(args as { platform: "telegram" | "discord" }).platform].promise,
    );

    select("telegram");
    select("discord");
    expect(screen.getByTestId("spinner")).toBeInTheDocument();
    for (const platform of order) {
      await act(async () => late[platform].resolve({ platform, bot_token: `${platform}-token` }));
    }
    expect(screen.getByRole("heading", { name: "Discord 配置" })).toBeInTheDocument();
    expect(field(/Bot Token/).value).toBe("discord-token");
    expect(screen.queryByTestId("spinner")).not.toBeInTheDocument();
  });

  it("shows each field by its descriptor, secrets hidden and marked", async () => {
    await showPage({ email: { platform: "email", api_secret: "pw", additional_config: { address: "a@b.c", imap_host: "imap.b.c", smtp_host: "smtp.b.c" } } });
    expect(field(/Bot Token/)).toHaveAttribute("type", "password");
    expect(screen.getByText("Bot Token").parentElement).toHaveTextContent("Bot Token(安全存储)");
    expect(field(/允许的用户 ID/)).toHaveAttribute("placeholder", "逗号分隔的用户 ID");
    expect(screen.queryByText("允许的用户 ID")!.parentElement).not.toHaveTextContent("安全存储");

    await show("email");
    expect(field(/邮箱地址/).value).toBe("a@b.c");
    const labels = screen.getAllByText(/邮箱|服务器/, { selector: "label" }).map((label) => label.textContent);
    expect(labels).toEqual(["邮箱地址", "邮箱密码(安全存储)", "IMAP 服务器", "SMTP 服务器"]);
    expect(field(/邮箱密码/)).toHaveAttribute("type", "password");
    expect(field(/邮箱密码/).value).toBe("pw");
    expect(field(/IMAP/).value).toBe("imap.b.c");
    expect(field(/SMTP/).placeholder).toMatch(/^如: /);

    await show("signal");
    expect(field(/Base URL/)).toHaveAttribute("type", "url");
  });

  it("links to each platform's guide in a new window", async () => {
    await showPage();
    const link = screen.getByRole("link", { name: /获取 Telegram 配置指南/ });
    expect(link).toHaveAttribute("href", "https://t.me/BotFather");
    expect(link).toHaveAttribute("target", "_blank");
    expect(link).toHaveAttribute("rel", "noopener noreferrer");
    await show("email");
    expect(screen.queryByRole("link", { name: /配置指南/ })).not.toBeInTheDocument();
  });
});

describe("ChannelsPage saving and testing", () => {
  it("saves the filled fields, and says so only after the ten flag calls have answered", async () => {
    let store: Store = {};
    let saved = false;
    const lastFlag = deferred<ChannelConfig | null>();
    const { callsOf } = await showPage({}, {
      get_channel_config: ({ platform }: Args) =>
        saved && platform === "wecom" ? lastFlag.promise : answerFor(platform as string, store),
      save_channel_config: ({ config }: Args) => {
        store = { telegram: config as ChannelConfig };
        saved = true;
        return "telegram 配置已保存";
      },
    });
    fireEvent.change(field(/Bot Token/), { target: { value: `12:a'b"c&d` } });
    fireEvent.click(button("保存配置"));
    await waitFor(() => expect(callsOf("get_channel_config")).toHaveLength(21));
    await act(async () => {});
    expect(screen.queryByText("配置已保存")).not.toBeInTheDocument();
    expect(configured()).toEqual([]);

    await act(async () => lastFlag.resolve(answerFor("wecom", {})));
    expect(screen.getByText("配置已保存")).toBeInTheDocument();
    expect(within(screen.getByTestId("channel-result")).getByText("配置成功")).toBeInTheDocument();
    expect(configured()).toEqual(["telegram"]);
    expect(callsOf("get_channel_config").slice(11).map(([, args]) => (args as Args).platform)).toEqual(PLATFORMS.map(({ id }) => id));
    expect(callsOf("save_channel_config")).toEqual([["save_channel_config", { config: { platform: "telegram", bot_token: `12:a'b"c&d` } }]]);
  });

  it("shows a failed save", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await showPage({}, {
      save_channel_config: () => {
        throw "bash: /home/u/.orvane/.env: No such file or directory";
      },
    });
    fireEvent.click(button("保存配置"));
    expect(await screen.findByText("保存失败: bash: /home/u/.orvane/.env: No such file or directory")).toBeInTheDocument();
    expect(screen.getByText("配置失败")).toBeInTheDocument();
    expect(error).toHaveBeenCalledWith("保存配置失败:", "bash: /home/u/.orvane/.env: No such file or directory");
  });

  it("disables saving while it runs", async () => {
    const answer = deferred<string>();
    await showPage({}, { save_channel_config: () => answer.promise });
    fireEvent.click(button("保存配置"));
    expect(button("保存配置")).toBeDisabled();
    await act(async () => answer.resolve("ok"));
    await waitFor(() => expect(button("保存配置")).toBeEnabled());
  });

  it.each([
    ["a ready platform without latency", testResult(), "配置成功", "telegram 配置已就绪", null],
    ["a latency", testResult({ latency_ms: 35 }), "配置成功", "telegram 配置已就绪", "延迟: 35ms"],
    ["a platform not ready", testResult({ success: false, message: "telegram 未配置，请先保存配置", latency_ms: 0 }), "配置失败", "telegram 未配置，请先保存配置", null],
  ])("shows a test result with %s", async (_case, answer, heading, message, latency) => {
    const { callsOf } = await showPage({}, { test_channel_connection: answer });
    fireEvent.click(button("测试连接"));
    const result = await screen.findByTestId("channel-result");
    expect(within(result).getByText(heading)).toBeInTheDocument();
    expect(within(result).getByText(message)).toBeInTheDocument();
    expect(within(result).queryByText(/延迟/)?.textContent ?? null).toBe(latency);
    expect(callsOf("test_channel_connection")).toEqual([["test_channel_connection", { platform: "telegram" }]]);
  });

  it("shows a failed test, and keeps each platform's result while another is selected", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    await showPage({}, {
      test_channel_connection: () => {
        throw "invalid args";
      },
    });
    fireEvent.click(button("测试连接"));
    expect(await screen.findByText("测试失败: invalid args")).toBeInTheDocument();
    await show("slack");
    expect(screen.queryByTestId("channel-result")).not.toBeInTheDocument();
    select("telegram");
    expect(await screen.findByText("测试失败: invalid args")).toBeInTheDocument();
  });
});

describe("ChannelsPage terminals and extra boxes", () => {
  it("opens the platform's set-up command in a terminal", async () => {
    const answer = deferred<string>();
    const { callsOf } = await showPage({}, { run_gateway_setup_command: () => answer.promise });
    expect(screen.getByText("使用终端进行交互式配置")).toBeInTheDocument();
    fireEvent.click(button("打开终端"));
    expect(button("打开终端")).toBeDisabled();
    await act(async () => answer.resolve("已在终端中执行: orvane gateway setup telegram"));
    expect(screen.getByText("已打开终端，请在终端中完成配置")).toBeInTheDocument();
    expect(callsOf("run_gateway_setup_command")).toEqual([["run_gateway_setup_command", { command: "orvane gateway setup telegram" }]]);
  });

  it("shows a failed terminal", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await showPage({}, {
      run_gateway_setup_command: () => {
        throw "无法打开终端: not found";
      },
    });
    fireEvent.click(button("打开终端"));
    expect(await screen.findByText("打开终端失败: 无法打开终端: not found")).toBeInTheDocument();
    expect(error).toHaveBeenCalledWith("打开终端失败:", "无法打开终端: not found");
  });

  it("gives WhatsApp only its terminal button and guide", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const { callsOf } = await showPage({}, {
      run_gateway_setup_command: () => {
        throw "无法打开终端: x";
      },
    });
    await show("whatsapp");
    expect(screen.getByText("WhatsApp 需要通过终端进行扫码登录配置。点击下方按钮打开终端，按照提示完成设置。")).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "WhatsApp 配置" })).toBeInTheDocument();
    expect(screen.getByRole("link", { name: /查看 WhatsApp 配置指南/ })).toHaveAttribute("rel", "noopener noreferrer");
    expect(screen.queryByText("保存配置", { selector: "button" })).not.toBeInTheDocument();
    expect(screen.queryByText("测试连接", { selector: "button" })).not.toBeInTheDocument();
    fireEvent.click(button("打开终端配置"));
    await waitFor(() => expect(callsOf("run_gateway_setup_command")).toEqual([["run_gateway_setup_command", { command: "orvane whatsapp" }]]));
    await act(async () => {});
    expect(screen.queryByTestId("channel-result")).not.toBeInTheDocument();
  });

  it("offers Feishu's bot-add link once an App ID is typed, for the chosen domain", async () => {
    const writeText = vi.fn(async () => {});
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    await showPage({ feishu: { platform: "feishu", app_id: "cli_a1", additional_config: { domain: "lark" } } });
    await show("feishu");
    const link = screen.getByLabelText<HTMLInputElement>("机器人添加链接");
    expect(link.value).toBe("https://applink.larksuite.com/client/chat/open?appId=cli_a1&openType=botAdd");
    expect(link).toHaveAttribute("readonly");
    expect(screen.getByRole("link", { name: "打开" })).toHaveAttribute("href", link.value);
    fireEvent.click(button("复制"));
    expect(writeText).toHaveBeenCalledWith(link.value);

    fireEvent.change(field(/域名/), { target: { value: "" } });
    expect(link.value).toBe("https://applink.feishu.cn/client/chat/open?appId=cli_a1&openType=botAdd");
    fireEvent.change(field(/App ID/), { target: { value: "" } });
    expect(screen.queryByText("机器人添加链接")).not.toBeInTheDocument();
  });

  it.each([
    ["dingtalk", "机器人添加提示"],
    ["wecom", "企业微信机器人添加提示"],
  ] as [PlatformId, string][])("shows %s's hint while the App ID is filled", async (platform, title) => {
    await showPage();
    await show(platform);
    expect(screen.queryByText(title)).not.toBeInTheDocument();
    fireEvent.change(field(/App ID/), { target: { value: "id-1" } });
    expect(screen.getByText(title)).toBeInTheDocument();
  });
});

describe("ChannelsPage outside the application", () => {
  it("makes no call and its buttons do nothing", async () => {
    render(<ChannelsPage />);
    await act(async () => {});
    expect(screen.queryByTestId("spinner")).not.toBeInTheDocument();
    fireEvent.change(field(/Bot Token/), { target: { value: "t" } });
    for (const name of ["保存配置", "测试连接", "打开终端"]) fireEvent.click(button(name));
    await act(async () => {});
    expect(screen.queryByTestId("channel-result")).not.toBeInTheDocument();
    expect(configured()).toEqual([]);
  });
});
