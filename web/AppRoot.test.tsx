import { fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { AppRoot } from "./AppRoot";
import { environmentCheck, startEnvironmentCheck } from "./lib/environmentCheck";
import { NO_HOST_ERROR } from "./lib/ipc";
import { NAVIGATION } from "./navigation";
import { installHost } from "./test/host";
import { ENV, service } from "./test/records";

const navButton = (label: string) => screen.getByRole("button", { name: label });

function enabledNavLabels() {
  return NAVIGATION.map((entry) => entry.label).filter((label) => !navButton(label).hasAttribute("disabled"));
}

const dashboardAnswers = {
  get_service_status: service(false),
  get_logs: [],
  check_orvane_update: { update_available: false, current_version: "v0.4.2", latest_version: null, error: null },
};

describe("AppRoot start-up gate", () => {
  it("shows the splash until the first check answers", async () => {
    installHost({ check_environment: new Promise(() => {}) });
    render(<AppRoot />);
    expect(screen.getByText("正在启动...")).toBeInTheDocument();
  });

  it("replaces every page with the wizard while not ready; only the dashboard entry is enabled", async () => {
    const { callsOf } = installHost({ check_environment: ENV.noWsl });
    render(<AppRoot />);
    expect(await screen.findByText("环境配置")).toBeInTheDocument();
    expect(enabledNavLabels()).toEqual(["仪表盘"]);
    expect(screen.queryByTestId("service-box")).not.toBeInTheDocument();

    fireEvent.click(navButton("仪表盘"));
    expect(screen.getByText("环境配置")).toBeInTheDocument();
    expect(screen.queryByText("系统状态")).not.toBeInTheDocument();

    fireEvent.click(navButton("聊天"));
    expect(screen.getByRole("banner")).toHaveTextContent("仪表盘");
    // AppRoot's own check and the wizard's.
    expect(callsOf("check_environment")).toHaveLength(2);
  });

  it("shows the dashboard, every entry and the service box once ready", async () => {
    installHost({ check_environment: ENV.ready, ...dashboardAnswers });
    render(<AppRoot />);
    expect(await screen.findByText("系统状态")).toBeInTheDocument();
    expect(enabledNavLabels()).toEqual(NAVIGATION.map((entry) => entry.label));
    expect(await screen.findByTestId("service-box")).toHaveTextContent("已停止");
  });

  it("switches pages", async () => {
    installHost({ check_environment: ENV.ready, ...dashboardAnswers });
    render(<AppRoot />);
    await screen.findByText("系统状态");
    fireEvent.click(navButton("日志"));
    expect(screen.getByRole("banner")).toHaveTextContent("日志");
    await vi.waitFor(() => expect(screen.queryByText("系统状态")).not.toBeInTheDocument());
    expect(await screen.findByText("Gateway 日志")).toBeInTheDocument();
  });

  it("after a failed first check shows the dashboard without environment, and only the dashboard entry", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    installHost({
      check_environment: () => {
        throw "执行失败: wsl not found";
      },
      ...dashboardAnswers,
    });
    render(<AppRoot />);
    expect(await screen.findByText("系统状态")).toBeInTheDocument();
    expect(screen.queryByText("环境配置")).not.toBeInTheDocument();
    expect(enabledNavLabels()).toEqual(["仪表盘"]);
    expect(screen.queryByTestId("service-box")).not.toBeInTheDocument();
    expect(error).toHaveBeenCalledWith(expect.stringContaining("[App] [error]"), "环境检查失败:", "执行失败: wsl not found");
    for (const shown of ["Unknown", "未配置", "未创建", "未初始化"]) expect(screen.getByText(shown)).toBeInTheDocument();
  });

  it("outside the application takes the fixed record and the wizard's own check fails", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(console, "info").mockImplementation(() => {});
    render(<AppRoot />);
    expect(await screen.findByText(`检查环境失败: ${NO_HOST_ERROR}`)).toBeInTheDocument();
    expect(screen.getByText("环境配置")).toBeInTheDocument();
    expect(enabledNavLabels()).toEqual(["仪表盘"]);
  });

  it("highlights the current page's entry", async () => {
    installHost({ check_environment: ENV.ready, ...dashboardAnswers });
    render(<AppRoot />);
    await screen.findByText("系统状态");
    const nav = screen.getByRole("navigation");
    expect(within(nav).getByRole("button", { current: "page" })).toHaveTextContent("仪表盘");
  });
});

describe("AppRoot service state", () => {
  it("is one across the window: an action in the sidebar or on the dashboard shows in both at once", async () => {
    let status = service(true, 11);
    installHost({
      check_environment: ENV.ready,
      ...dashboardAnswers,
      get_service_status: () => status,
      restart_service: () => ((status = service(true, 12)), "服务已重启"),
      stop_service: () => ((status = service(false)), "服务已停止"),
    });
    render(<AppRoot />);
    const box = await screen.findByTestId("service-box");
    const gateway = await screen.findByTestId("tile-Gateway");
    await within(gateway).findByText("运行中 (PID: 11)");
    await within(box).findByText("PID: 11");

    fireEvent.click(within(box).getByRole("button", { name: "重启" }));
    await within(box).findByText("PID: 12");
    expect(within(gateway).getByText("运行中 (PID: 12)")).toBeInTheDocument();

    fireEvent.click(screen.getByRole("button", { name: "停止服务" }));
    await within(gateway).findByText("已停止");
    expect(within(box).getByText("已停止")).toBeInTheDocument();
    expect(within(box).getByRole("button", { name: "启动" })).toBeEnabled();
  });
});

describe("AppRoot start-up check started with the script", () => {
  it("answers the first screen from the early check, and a later check asks again", async () => {
    const { callsOf } = installHost({ check_environment: ENV.ready, ...dashboardAnswers });
    startEnvironmentCheck();
    expect(callsOf("check_environment")).toHaveLength(1);
    render(<AppRoot />);
    expect(await screen.findByText("系统状态")).toBeInTheDocument();
    expect(callsOf("check_environment")).toHaveLength(1);
    await expect(environmentCheck()).resolves.toEqual(ENV.ready);
    expect(callsOf("check_environment")).toHaveLength(2);
  });
});
