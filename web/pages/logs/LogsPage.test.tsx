import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { deferred, installHost, type Answers } from "../../test/host";
import { LogsPage } from "./LogsPage";

const settle = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));

const scrollIntoView = vi.fn();
beforeEach(() => {
  scrollIntoView.mockReset();
  // jsdom lays nothing out and has no scrolling of its own.
  Element.prototype.scrollIntoView = scrollIntoView;
});

async function showLogs(answers: Answers) {
  vi.useFakeTimers();
  const host = installHost(answers);
  const view = render(<LogsPage />);
  await settle();
  return { ...host, ...view };
}

const rows = () =>
  screen.queryAllByTestId("line-text").map((text, index) => [screen.getAllByTestId("line-number")[index].textContent, text.textContent]);

describe("LogsPage lines", () => {
  it("asks for 200 lines and shows each with its number and colour", async () => {
    const lines = ["ERROR boom", "WARN slow", "INFO up", "DEBUG tick", "plain", "  indented", "seventh"];
    const { callsOf } = await showLogs({ get_logs: lines });
    expect(callsOf("get_logs")[0][1]).toEqual({ lines: 200 });
    expect(screen.getByText("(7 行)")).toBeInTheDocument();
    expect(screen.getByText("~/.orvane/logs/gateway.log")).toBeInTheDocument();
    expect(rows()).toEqual(lines.map((line, index) => [`   ${index + 1}`, line]));
    const colours = screen.getAllByTestId("line-text").map((text) => text.className.match(/text-(\w+)-400/)?.[1]);
    expect(colours).toEqual(["red", "yellow", "green", "blue", "dark", "dark", "dark"]);
    expect(screen.getAllByTestId("line-number")[0]).toHaveClass("select-none");
  });

  it("says so when there are no lines", async () => {
    await showLogs({ get_logs: [] });
    expect(screen.getByText("暂无日志")).toBeInTheDocument();
    expect(screen.getByText("请先启动 Gateway 服务")).toBeInTheDocument();
    expect(screen.getByText("(0 行)")).toBeInTheDocument();
  });

  it("shows the spinner during the first load only, and scrolls the end into view after each load", async () => {
    const first = deferred<string[]>();
    const second = deferred<string[]>();
    const answers = [first.promise, second.promise];
    await showLogs({ get_logs: () => answers.shift() ?? ["c"] });
    expect(screen.getByTestId("spinner")).toBeInTheDocument();

    await act(async () => first.resolve(["a"]));
    expect(screen.queryByTestId("spinner")).not.toBeInTheDocument();
    expect(scrollIntoView).toHaveBeenLastCalledWith({ behavior: "smooth" });
    const scrolls = scrollIntoView.mock.calls.length;

    fireEvent.click(screen.getByTestId("logs-refresh"));
    expect(screen.queryByTestId("spinner")).not.toBeInTheDocument();
    expect(rows()).toEqual([["   1", "a"]]);
    await act(async () => second.resolve(["a", "b"]));
    expect(rows()).toEqual([["   1", "a"], ["   2", "b"]]);
    expect(scrollIntoView.mock.calls.length).toBeGreaterThan(scrolls);
  });
});

describe("LogsPage refresh", () => {
  it("loads every 2 s, keeps the old lines on a failure, and stops when auto-refresh is unticked", async () => {
    const answers: Array<string[] | string> = [["one"], "wsl failed", ["three"]];
    const { callsOf } = await showLogs({
      get_logs: () => {
        const next = answers.shift() ?? ["later"];
        if (typeof next === "string") throw next;
        return next;
      },
    });
    expect(rows()).toEqual([["   1", "one"]]);
    await settle(2000);
    expect(rows()).toEqual([["   1", "one"]]);
    await settle(2000);
    expect(rows()).toEqual([["   1", "three"]]);
    expect(callsOf("get_logs")).toHaveLength(3);

    // Unticking loads once at once and then no more.
    fireEvent.click(screen.getByLabelText("自动刷新"));
    await settle();
    expect(callsOf("get_logs")).toHaveLength(4);
    await settle(10_000);
    expect(callsOf("get_logs")).toHaveLength(4);

    fireEvent.click(screen.getByLabelText("自动刷新"));
    await settle();
    expect(callsOf("get_logs")).toHaveLength(5);
    await settle(2000);
    expect(callsOf("get_logs")).toHaveLength(6);
  });

  it("starts no load while the previous one has not answered", async () => {
    const { callsOf } = await showLogs({ get_logs: () => new Promise(() => {}) });
    await settle(10 * 2000);
    expect(callsOf("get_logs")).toHaveLength(1);
  });

  it("stops loading when the page is left", async () => {
    const { callsOf, unmount } = await showLogs({ get_logs: ["a"] });
    unmount();
    await settle(10_000);
    expect(callsOf("get_logs")).toHaveLength(1);
  });

  it("makes no call and shows no spinner outside the application", async () => {
    vi.useFakeTimers();
    render(<LogsPage />);
    await settle(5000);
    expect(screen.queryByTestId("spinner")).not.toBeInTheDocument();
    expect(screen.getByText("暂无日志")).toBeInTheDocument();
    fireEvent.click(screen.getByTestId("logs-clean"));
    await settle();
    expect(screen.queryByTestId("spinner")).not.toBeInTheDocument();
  });
});

describe("LogsPage clean", () => {
  it("empties the lines at once, with a spinner while cleaning; the next load shows what the back end reads", async () => {
    const cleaned = deferred<string>();
    const logs = { current: ["journal 1", "file 2"] };
    const { callsOf } = await showLogs({ get_logs: () => logs.current, clean_logs: () => cleaned.promise });
    fireEvent.click(screen.getByTestId("logs-clean"));
    expect(callsOf("clean_logs")[0][1]).toEqual({});
    expect(screen.getByTestId("logs-clean")).toBeDisabled();
    expect(screen.getByTestId("spinner")).toBeInTheDocument();

    logs.current = ["journal 1"];
    await act(async () => cleaned.resolve("日志已清理"));
    expect(screen.getByTestId("logs-clean")).toBeEnabled();
    expect(screen.getByText("(0 行)")).toBeInTheDocument();
    expect(screen.getByText("暂无日志")).toBeInTheDocument();

    await settle(2000);
    expect(rows()).toEqual([["   1", "journal 1"]]);
  });

  it("keeps the lines when cleaning fails", async () => {
    await showLogs({
      get_logs: ["kept"],
      clean_logs: () => {
        throw "rm failed";
      },
    });
    fireEvent.click(screen.getByLabelText("自动刷新"));
    await settle();
    fireEvent.click(screen.getByTestId("logs-clean"));
    await settle();
    expect(rows()).toEqual([["   1", "kept"]]);
    expect(screen.getByTestId("logs-clean")).toBeEnabled();
  });
});
