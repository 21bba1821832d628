import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { EnvironmentStatus, ServiceStatus, UpdateInfo } from "../../lib/types";
import { deferred, installHost, type Answers } from "../../test/host";
import { ENV, failed, ok, service, update } from "../../test/records";
import { DashboardPage } from "./DashboardPage";

const settle = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));

interface Setup {
  env?: EnvironmentStatus | null;
  status?: ServiceStatus;
  logs?: string[];
  updateInfo?: UpdateInfo;
  answers?: Answers;
}

async function showDashboard({ env = ENV.ready, status = service(false), logs = [], updateInfo, answers = {} }: Setup = {}) {
  vi.useFakeTimers();
  const onSetupComplete = vi.fn();
  const host = installHost({
    get_service_status: status,
    get_logs: logs,
    check_orvane_update: updateInfo ?? update("v0.4.2", null),
    ...answers,
  });
  render(<DashboardPage envStatus={env} onSetupComplete={onSetupComplete} />);
  await settle();
  return { ...host, onSetupComplete };
}

const tile = (label: string) => screen.getByTestId(`tile-${label}`);
const toneOf = (label: string) => tile(label).querySelector("[data-tone]")?.getAttribute("data-tone");
const button = (name: string) => screen.getByRole("button", { name });

describe("DashboardPage status tiles", () => {
  it.each([
    ["running with a pid", service(true, 4321), "运行中 (PID: 4321)", "green"],
    ["running without a pid", service(true, null), "运行中 (PID: )", "green"],
    ["stopped", service(false), "已停止", "grey"],
  ])("Gateway tile %s", async (_case, status, text, tone) => {
    await showDashboard({ status });
    expect(tile("Gateway").textContent).toBe(`Gateway${text}`);
    expect(toneOf("Gateway")).toBe(tone);
  });

  it.each([
    ["configured", { ...ENV.ready, ai_configured: true, api_key_configured: true }, "已配置", [], "green"],
    [
      "initialised without model and key",
      { ...ENV.ready, model_configured: false },
      "已初始化",
      ["⚠️ 未选择模型", "⚠️ 未配置 API Key"],
      "amber",
    ],
    ["initialised without key", ENV.ready, "已初始化", ["⚠️ 未配置 API Key"], "amber"],
    ["not initialised", ENV.fresh, "未初始化", [], "red"],
  ])("AI tile %s", async (_case, env, text, warnings, tone) => {
    await showDashboard({ env });
    const ai = tile("AI 配置");
    expect(within(ai).getByText(text)).toBeInTheDocument();
    expect(within(ai).queryAllByText(/^⚠️/).map((n) => n.textContent)).toEqual(warnings);
    expect(toneOf("AI 配置")).toBe(tone);
  });

  it("shows the agent's versions and the update marks", async () => {
    await showDashboard({ updateInfo: update("v0.4.2", "v0.5.0") });
    const orvane = tile("Orvane");
    for (const text of ["Orvane Agent v0.4.2", "有更新", "Python: 3.12.3", "OpenAI SDK: 1.54.0", "→ 新版本: v0.5.0"]) {
      expect(within(orvane).getByText(text)).toBeInTheDocument();
    }
    expect(within(tile("WSL")).getByText("已安装")).toBeInTheDocument();
  });

  it("shows missing states, without calls about the agent, when it is not installed", async () => {
    const { calls } = await showDashboard({ env: ENV.noWsl });
    expect(within(tile("Orvane")).getByText("未安装")).toBeInTheDocument();
    expect(within(tile("WSL")).getByText("未安装")).toBeInTheDocument();
    expect(toneOf("WSL")).toBe("red");
    expect(calls()).not.toContain("check_orvane_update");
    expect(screen.queryByTitle("检查更新")).not.toBeInTheDocument();
  });

  it("shows spinners in the agent and gateway tiles until the first status arrives", async () => {
    const status = deferred<ServiceStatus>();
    await showDashboard({ answers: { get_service_status: () => status.promise } });
    expect(within(tile("Orvane")).getByTestId("spinner")).toBeInTheDocument();
    expect(within(tile("Gateway")).getByTestId("spinner")).toBeInTheDocument();
    status.resolve(service(true, 9));
    await settle();
    expect(within(tile("Gateway")).queryByTestId("spinner")).not.toBeInTheDocument();
  });

  it("lists the system information", async () => {
    await showDashboard();
    for (const text of ["windows", "Ubuntu", "3.12.3", "~/.orvane"]) expect(screen.getByText(text)).toBeInTheDocument();
  });
});

describe("DashboardPage update", () => {
  it.each([
    ["shows the banner when the latest version equals the current one", update("v0.4.2", "v0.4.2", true), true],
    ["hides it when no update is available", update("v0.4.2", "v0.4.2", false), false],
    ["hides it without a latest version", update("v0.4.2", null, true), false],
  ])("%s", async (_case, updateInfo, shown) => {
    await showDashboard({ updateInfo });
    expect(screen.queryByText("Orvane 有新版本可用") !== null).toBe(shown);
    if (shown) expect(screen.getByText("当前: v0.4.2 → 最新: v0.4.2")).toBeInTheDocument();
  });

  it("updates, reports back and drops the banner", async () => {
    const answer = deferred<unknown>();
    const { onSetupComplete } = await showDashboard({
      updateInfo: update("v0.4.2", "v0.5.0"),
      answers: { update_orvane: () => answer.promise },
    });
    fireEvent.click(button("立即更新"));
    await settle();
    expect(button("更新中...")).toBeDisabled();
    answer.resolve(ok("Orvane 更新成功"));
    await settle();
    expect(onSetupComplete).toHaveBeenCalledTimes(1);
    expect(screen.queryByText("Orvane 有新版本可用")).not.toBeInTheDocument();
  });

  it("keeps the banner after a failed update and logs a rejection", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    let n = 0;
    const { onSetupComplete } = await showDashboard({
      updateInfo: update("v0.4.2", "v0.5.0"),
      answers: {
        update_orvane: () => {
          if (n++ === 0) return failed("更新失败", "git pull failed");
          throw "执行失败: bash";
        },
      },
    });
    fireEvent.click(button("立即更新"));
    await settle();
    expect(button("立即更新")).toBeEnabled();
    fireEvent.click(button("立即更新"));
    await settle();
    expect(error).toHaveBeenCalledWith("更新失败:", "执行失败: bash");
    expect(onSetupComplete).not.toHaveBeenCalled();
    expect(screen.getByText("Orvane 有新版本可用")).toBeInTheDocument();
  });

  it("checks again from the status card's button", async () => {
    const { callsOf } = await showDashboard();
    fireEvent.click(screen.getByTitle("检查更新"));
    await settle();
    expect(callsOf("check_orvane_update")).toHaveLength(2);
  });
});

describe("DashboardPage service actions", () => {
  it.each([
    ["stopped", service(false), { 启动服务: true, 停止服务: false, 重启服务: true }],
    ["running", service(true, 1), { 启动服务: false, 停止服务: true, 重启服务: true }],
  ])("enables the buttons that fit a %s gateway", async (_case, status, enabled) => {
    await showDashboard({ status });
    for (const [name, on] of Object.entries(enabled)) expect(button(name).hasAttribute("disabled")).toBe(!on);
  });

  it("starts the gateway, then refreshes status and log", async () => {
    let running = false;
    const start = deferred<string>();
    const { calls } = await showDashboard({
      answers: {
        get_service_status: () => service(running, running ? 77 : null),
        start_service: () => start.promise.then((text) => ((running = true), text)),
      },
    });
    fireEvent.click(button("启动服务"));
    await settle();
    for (const name of ["启动服务", "停止服务", "重启服务"]) expect(button(name)).toBeDisabled();
    expect(screen.getByText("快捷操作").closest("section")!.querySelectorAll("[data-testid=spinner]")).toHaveLength(3);
    start.resolve("服务已启动");
    await settle();
    expect(calls().slice(-3)).toEqual(["start_service", "get_service_status", "get_logs"]);
    expect(screen.getByText("运行中 (PID: 77)")).toBeInTheDocument();
    expect(button("停止服务")).toBeEnabled();
  });

  it.each([
    ["停止服务", "stop_service", "停止失败:", service(true, 5)],
    ["重启服务", "restart_service", "重启失败:", service(true, 5)],
    ["启动服务", "start_service", "启动失败:", service(false)],
  ])("%s: a rejection goes to the console only", async (name, command, text, status) => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await showDashboard({
      status,
      answers: {
        [command]: () => {
          throw "unit failed";
        },
      },
    });
    fireEvent.click(button(name));
    await settle();
    expect(error).toHaveBeenCalledWith(text, "unit failed");
    expect(button("重启服务")).toBeEnabled();
  });
});

describe("DashboardPage live log", () => {
  it("colours each line and counts them", async () => {
    await showDashboard({ logs: ["ERROR boom", "WARN slow", "INFO up", "plain"] });
    expect(screen.getByText("(4 行)")).toBeInTheDocument();
    const rows = Array.from(screen.getByTestId("log-box").children);
    expect(rows.map((row) => [row.textContent, row.className])).toEqual([
      ["ERROR boom", "text-red-400"],
      ["WARN slow", "text-yellow-400"],
      ["INFO up", "text-green-400"],
      ["plain", "text-dark-400"],
    ]);
  });

  it("asks for 50 lines and says so when there are none", async () => {
    const { callsOf } = await showDashboard();
    expect(callsOf("get_logs")[0][1]).toEqual({ lines: 50 });
    expect(screen.getByText("暂无日志，请先启动服务")).toBeInTheDocument();
    expect(screen.getByText("(0 行)")).toBeInTheDocument();
  });

  it("folds from its header; the tick box does not fold it", async () => {
    await showDashboard({ logs: ["a"] });
    fireEvent.click(screen.getByLabelText("自动刷新"));
    expect(screen.getByTestId("log-box")).toBeInTheDocument();
    fireEvent.click(screen.getByText("实时日志"));
    expect(screen.queryByTestId("log-box")).not.toBeInTheDocument();
    expect(screen.queryByLabelText("自动刷新")).not.toBeInTheDocument();
    expect(screen.getByText("(1 行)")).toBeInTheDocument();
    fireEvent.click(screen.getByText("实时日志"));
    expect(screen.getByTestId("log-box")).toBeInTheDocument();
  });

  it("scrolls to the newest line when lines arrive", async () => {
    let n = 0;
    await showDashboard({ answers: { get_logs: () => Array.from({ length: ++n }, (_, i) => `line ${i}`) } });
    // jsdom has no layout: stand in for the box's scroll geometry.
    const box = screen.getByTestId("log-box");
    let scrollTop = 0;
    Object.defineProperty(box, "scrollHeight", { configurable: true, value: 900 });
    Object.defineProperty(box, "scrollTop", { configurable: true, get: () => scrollTop, set: (v) => (scrollTop = v) });
    fireEvent.click(screen.getByTitle("刷新日志"));
    await settle();
    expect(screen.getByText("(2 行)")).toBeInTheDocument();
    expect(scrollTop).toBe(900);
  });

  it("polls status and log every 30 s; unticking auto-refresh stops the log poll and refreshes at once", async () => {
    const { callsOf } = await showDashboard({ logs: ["x"] });
    const counts = () => (["get_service_status", "get_logs", "check_orvane_update"] as const).map((c) => callsOf(c).length);
    expect(counts()).toEqual([1, 1, 1]);
    await settle(30_000);
    expect(counts()).toEqual([2, 2, 1]);

    fireEvent.click(screen.getByLabelText("自动刷新"));
    await settle();
    expect(counts()).toEqual([3, 3, 2]);
    await settle(30_000);
    expect(counts()).toEqual([4, 3, 2]);
  });

  it("starts no status or log poll while the previous one has not answered", async () => {
    const never = () => new Promise(() => {});
    const { callsOf } = await showDashboard({ answers: { get_service_status: never, get_logs: never } });
    await settle(5 * 30_000);
    expect([callsOf("get_service_status").length, callsOf("get_logs").length]).toEqual([1, 1]);
  });

  it("keeps the last lines when a refresh fails", async () => {
    let n = 0;
    await showDashboard({
      answers: {
        get_logs: () => {
          if (n++ === 0) return ["INFO kept"];
          throw "journalctl failed";
        },
      },
    });
    await settle(30_000);
    expect(screen.getByText("INFO kept")).toBeInTheDocument();
  });
});

describe("DashboardPage outside the application", () => {
  it("makes no call and shows its cards without data", async () => {
    vi.useFakeTimers();
    render(<DashboardPage envStatus={null} onSetupComplete={() => {}} />);
    await settle();
    expect(within(tile("Gateway")).getByText("已停止")).toBeInTheDocument();
    expect(within(tile("Orvane")).getByText("未安装")).toBeInTheDocument();
    for (const text of ["Unknown", "未配置", "未创建"]) expect(screen.getByText(text)).toBeInTheDocument();
    fireEvent.click(button("启动服务"));
    await settle();
    expect(button("启动服务")).toBeEnabled();
  });
});
