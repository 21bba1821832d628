import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { deferred, installHost, type Answers } from "../test/host";
import { service } from "../test/records";
import { Sidebar } from "./Sidebar";

const settle = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));

async function showSidebar(answers: Answers, envReady = true) {
  vi.useFakeTimers();
  const host = installHost(answers);
  const onNavigate = vi.fn();
  const view = render(<Sidebar currentPage="dashboard" onNavigate={onNavigate} envReady={envReady} />);
  await settle();
  return { ...host, onNavigate, view };
}

const box = () => screen.getByTestId("service-box");

describe("Sidebar service box", () => {
  it.each([
    ["running with a pid", service(true, 77), "运行中", "PID: 77"],
    ["running without a pid", service(true, null), "运行中", null],
    ["stopped", service(false), "已停止", null],
  ])("shows a gateway %s", async (_case, status, state, pid) => {
    await showSidebar({ get_service_status: status });
    expect(within(box()).getByText(state)).toBeInTheDocument();
    expect(within(box()).queryByText(/PID/)?.textContent ?? null).toBe(pid);
  });

  it("polls every 30 s while ready, keeps the last state on failure, and stops when no longer ready", async () => {
    let n = 0;
    const { callsOf, onNavigate, view } = await showSidebar({
      get_service_status: () => {
        if (n++ === 0) return service(true, 5);
        throw "wsl failed";
      },
    });
    await settle(30_000);
    expect(callsOf("get_service_status")).toHaveLength(2);
    expect(within(box()).getByText("运行中")).toBeInTheDocument();

    view.rerender(<Sidebar currentPage="dashboard" onNavigate={onNavigate} envReady={false} />);
    expect(screen.queryByTestId("service-box")).not.toBeInTheDocument();
    await settle(60_000);
    expect(callsOf("get_service_status")).toHaveLength(2);
  });

  it("runs an action, shows its spinner, then shows the new state", async () => {
    let running = false;
    const stop = deferred<string>();
    const { calls } = await showSidebar({
      get_service_status: () => service(running, running ? 9 : null),
      start_service: () => ((running = true), "服务已启动"),
      stop_service: () => stop.promise,
    });
    fireEvent.click(within(box()).getByRole("button", { name: "启动" }));
    await settle();
    expect(calls()).toEqual(["get_service_status", "start_service", "get_service_status"]);
    expect(within(box()).getByText("PID: 9")).toBeInTheDocument();

    fireEvent.click(within(box()).getByRole("button", { name: "停止" }));
    await settle();
    const buttons = within(box()).getAllByRole("button");
    expect(buttons.every((b) => b.hasAttribute("disabled"))).toBe(true);
    expect(within(within(box()).getByRole("button", { name: "停止" })).getByTestId("spinner")).toBeInTheDocument();
    running = false;
    stop.resolve("服务已停止");
    await settle();
    expect(within(box()).getByText("已停止")).toBeInTheDocument();
  });

  it("logs a failed action with its word", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await showSidebar({
      get_service_status: service(true, 3),
      restart_service: () => {
        throw "重启失败: unit";
      },
    });
    fireEvent.click(within(box()).getByRole("button", { name: "重启" }));
    await settle();
    expect(error).toHaveBeenCalledWith(expect.stringMatching(/\[App\] \[error\]$/), "服务操作失败: restart", "重启失败: unit");
    expect(within(box()).getByRole("button", { name: "重启" })).toBeEnabled();
  });

  it("navigates from an enabled entry", async () => {
    const { onNavigate } = await showSidebar({ get_service_status: service(false) });
    fireEvent.click(screen.getByRole("button", { name: "技能管理" }));
    expect(onNavigate).toHaveBeenCalledWith("skills");
    expect(screen.getByText("自改进 AI Agent")).toBeInTheDocument();
  });
});
