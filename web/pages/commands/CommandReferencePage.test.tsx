import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { settings } from "../../lib/settings";
import { installHost } from "../../test/host";
import { CommandReferencePage } from "./CommandReferencePage";
import { copyText } from "./commandGroups";

describe("copy text", () => {
  it.each([
    [{ cmd: "orvane config set", desc: "", example: "orvane config set model gpt-4" }, "orvane config set model gpt-4"],
    [{ cmd: "orvane setup", desc: "" }, "orvane setup"],
  ])("of %j is %j", (entry, text) => {
    expect(copyText(entry)).toBe(text);
  });
});

function showReference() {
  vi.useFakeTimers();
  // jsdom has no clipboard; this one keeps what was written.
  const clipboard = { text: "", writeText: vi.fn(async (text: string) => void (clipboard.text = text)) };
  Object.defineProperty(navigator, "clipboard", { value: clipboard, configurable: true });
  render(<CommandReferencePage />);
  return clipboard;
}

const click = (element: HTMLElement) => act(async () => void fireEvent.click(element));

const entryOf = (cmd: string) => screen.getByText(cmd, { selector: "code" }).closest("li") as HTMLElement;

describe("CommandReferencePage", () => {
  it("lists the seven groups in order, the global flags and the help line", () => {
    showReference();
    const groups = screen.getAllByTestId("command-group");
    expect(groups.map((group) => [group.querySelector("h3")?.textContent, within(group).getAllByTestId("command-entry").length])).toEqual([
      ["基本使用", 5],
      ["配置管理", 8],
      ["消息网关", 7],
      ["技能管理", 8],
      ["会话管理", 6],
      ["系统维护", 9],
      ["高级功能", 9],
    ]);
    expect(entryOf('orvane -c "name"')).toHaveTextContent('按名称继续会话例: orvane -c "my project"');
    expect(entryOf("orvane setup").textContent).toBe("orvane setup运行设置向导");
    expect(screen.getAllByTestId("global-flag").map((row) => row.textContent)).toEqual([
      "--version, -V显示版本信息",
      "--resume SESSION恢复指定会话",
      "--continue [NAME]继续最近或命名会话",
      "--worktree, -w在隔离 git worktree 中运行",
      "--skills SKILLS预加载技能",
      "--yolo跳过所有危险命令确认",
    ]);
    expect(screen.getByText("全局参数")).toBeInTheDocument();
    expect(screen.getByText("orvane <command> --help").parentElement).toHaveTextContent("更多帮助: orvane <command> --help");
  });

  it("copies the example, else the command, and ticks every entry with that text for 2 s", async () => {
    const clipboard = showReference();
    await click(within(entryOf("orvane config set")).getByTestId("copy"));
    expect(clipboard.text).toBe("orvane config set model gpt-4");
    expect(within(entryOf("orvane config set")).getByTestId("copied")).toBeInTheDocument();
    expect(screen.getAllByTestId("copied")).toHaveLength(1);

    await click(within(entryOf("orvane setup")).getByTestId("copy"));
    expect(clipboard.text).toBe("orvane setup");

    // "orvane" and "orvane -c" are their own examples; only the one copied is ticked.
    await click(within(entryOf("orvane")).getByTestId("copy"));
    expect(clipboard.text).toBe("orvane");
    expect(screen.getAllByTestId("copied")).toHaveLength(1);
    expect(within(entryOf("orvane")).getByTestId("copied")).toBeInTheDocument();

    await act(() => vi.advanceTimersByTimeAsync(2000));
    expect(screen.queryByTestId("copied")).not.toBeInTheDocument();
  });

  it("opens the agent repository's page through the host, and logs a failure", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const { host } = installHost({});
    showReference();
    await click(screen.getByRole("button", { name: "官方文档" }));
    expect(host.openUrl).toHaveBeenCalledWith(settings.agentRepoWebUrl);
    expect(error).not.toHaveBeenCalled();

    vi.mocked(host.openUrl).mockRejectedValueOnce("no browser");
    await click(screen.getByRole("button", { name: "官方文档" }));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(error).toHaveBeenCalledWith("打开链接失败:", "no browser");
  });

  it("opens a new browser tab outside the application", async () => {
    const open = vi.spyOn(window, "open").mockImplementation(() => null);
    showReference();
    await click(screen.getByRole("button", { name: "官方文档" }));
    expect(open).toHaveBeenCalledWith(settings.agentRepoWebUrl, "_blank", "noopener,noreferrer");
  });

  it.each([
    ["there is no clipboard", undefined],
    ["the write is refused", { writeText: vi.fn(async () => Promise.reject(new DOMException("denied", "NotAllowedError"))) }],
  ])("copies quietly when %s: the tick shows and nothing is left unhandled", async (_, clipboard) => {
    const unhandled: unknown[] = [];
    const record = (reason: unknown) => unhandled.push(reason);
    process.on("unhandledRejection", record);
    try {
      showReference();
      Object.defineProperty(navigator, "clipboard", { value: clipboard, configurable: true });
      await click(within(entryOf("orvane setup")).getByTestId("copy"));
      expect(within(entryOf("orvane setup")).getByTestId("copied")).toBeInTheDocument();
      if (clipboard) expect(clipboard.writeText).toHaveBeenCalledWith("orvane setup");
      // Let a rejection that nobody handles surface before looking (a real turn of the loop).
      vi.useRealTimers();
      await new Promise((resolve) => setTimeout(resolve, 10));
      expect(unhandled).toEqual([]);
    } finally {
      process.off("unhandledRejection", record);
    }
  });
});
