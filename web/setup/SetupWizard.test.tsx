import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { settings } from "../lib/settings";
import type { EnvironmentStatus } from "../lib/types";
import { deferred, installHost, type Answers } from "../test/host";
import { ENV, failed, ok } from "../test/records";
import { ORVANE_INSTALLING_MESSAGE } from "./installation";
import { SetupWizard } from "./SetupWizard";

/** Lets pending answers arrive (and, with fake timers, moves the clock). */
const settle = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));

/** check_environment answers these records one after another (the last one repeats). */
function checks(...records: EnvironmentStatus[]) {
  let n = 0;
  return () => records[Math.min(n++, records.length - 1)];
}

async function showWizard(answers: Answers) {
  vi.useFakeTimers();
  const onComplete = vi.fn();
  const host = installHost(answers);
  render(<SetupWizard onComplete={onComplete} />);
  await settle();
  return { ...host, onComplete };
}

const button = (name: string) => screen.getByRole("button", { name });
const installButtons = () => screen.queryAllByRole("button").filter((b) => b.className.includes("btn-primary"));

describe("SetupWizard views per environment record", () => {
  it("shows the spinner while the first check runs", async () => {
    installHost({ check_environment: new Promise(() => {}) });
    render(<SetupWizard onComplete={() => {}} />);
    expect(screen.getByText("正在检测系统环境...")).toBeInTheDocument();
    expect(screen.getByText("检测到缺少必要的依赖，请完成以下安装")).toBeInTheDocument();
  });

  it("without WSL offers only the WSL install; the agent install is dimmed", async () => {
    await showWizard({ check_environment: ENV.noWsl });
    expect(screen.getByText("WSL2 框架")).toBeInTheDocument();
    expect(button("安装")).toBeEnabled();
    expect(screen.queryByText("Linux 发行版")).not.toBeInTheDocument();
    const agent = button("自动安装");
    expect(agent).toBeDisabled();
    expect(agent).toHaveAttribute("title", "请先安装 Linux 发行版");
    expect(agent).toHaveClass("opacity-50");
    expect(screen.queryByText("📝 手动安装步骤（推荐）：")).not.toBeInTheDocument();
  });

  it("with WSL but no distribution offers the Ubuntu install and the user hint", async () => {
    await showWizard({ check_environment: ENV.noDistro });
    expect(screen.queryByText("WSL2 框架")).not.toBeInTheDocument();
    expect(screen.getByText("WSL 已安装，需要初始化 Ubuntu")).toBeInTheDocument();
    expect(button("安装 Ubuntu")).toBeEnabled();
    expect(screen.getByText("📌 Ubuntu 安装后需要初始化用户：")).toBeInTheDocument();
    expect(screen.getByText('⚠️ 完成用户初始化后，点击"重新检查"')).toBeInTheDocument();
    expect(button("自动安装")).toBeDisabled();
  });

  it("with a distribution but no agent offers the agent install and the manual steps", async () => {
    await showWizard({ check_environment: ENV.fresh });
    expect(screen.getByText("WSL2 + Ubuntu")).toBeInTheDocument();
    expect(screen.getByText("已安装")).toBeInTheDocument();
    const agent = button("自动安装");
    expect(agent).toBeEnabled();
    expect(agent).not.toHaveAttribute("title");
    expect(agent).not.toHaveClass("opacity-50");
    const steps = screen.getByTestId("manual-steps");
    expect(steps).toHaveTextContent(`git clone ${settings.agentRepoUrl}`);
    expect(steps).toHaveTextContent(`pip install -e ".[all]" -i ${settings.pipIndexUrl}`);
    expect(screen.getByText(`git clone ${settings.agentMirrorCloneUrl}`)).toBeInTheDocument();
    expect(screen.getByText("📁 Windows 文件访问路径映射：")).toBeInTheDocument();
  });

  it("when ready shows the complete view and hands over 1.5 s later", async () => {
    const { onComplete } = await showWizard({ check_environment: ENV.ready });
    expect(screen.getByText("环境就绪！")).toBeInTheDocument();
    expect(screen.getByText("WSL 和 Orvane Agent 已正确安装")).toBeInTheDocument();
    await settle(1_499);
    expect(onComplete).not.toHaveBeenCalled();
    await settle(1);
    expect(onComplete).toHaveBeenCalledTimes(1);
  });

  it("keeps the install view when a re-check fails and shows the error", async () => {
    let n = 0;
    await showWizard({
      check_environment: () => {
        if (n++ === 0) return ENV.fresh;
        throw "执行失败: wsl";
      },
    });
    fireEvent.click(button("重新检查"));
    await settle();
    expect(screen.getByText("检查环境失败: 执行失败: wsl")).toBeInTheDocument();
    expect(button("自动安装")).toBeInTheDocument();
  });
});

describe("SetupWizard installations", () => {
  it("re-checks at once after a successful WSL install and shows no message", async () => {
    const { calls } = await showWizard({
      check_environment: checks(ENV.noWsl, ENV.noDistro),
      install_wsl: ok("WSL 安装完成，请重启电脑。done"),
    });
    fireEvent.click(button("安装"));
    await settle();
    expect(calls()).toEqual(["check_environment", "install_wsl", "check_environment"]);
    expect(screen.queryByRole("status")).not.toBeInTheDocument();
    expect(button("安装 Ubuntu")).toBeInTheDocument();
  });

  it.each([
    [
      "a failed result shows its message and, on the next line, its error",
      () => failed("WSL 安装失败", "\nError: 740\n\nElevated permissions are required to run DISM.\n"),
      "WSL 安装失败\nError: 740\n\nElevated permissions are required to run DISM.",
    ],
    ["a failed result without an error text shows its message", () => failed("WSL 安装失败"), "WSL 安装失败"],
    [
      "a rejection shows it after the fixed prefix",
      () => {
        throw "执行失败: no powershell";
      },
      "安装失败: 执行失败: no powershell",
    ],
  ])("WSL install: %s", async (_case, answer, shown) => {
    const { calls } = await showWizard({ check_environment: ENV.noWsl, install_wsl: answer });
    fireEvent.click(button("安装"));
    await settle();
    expect(screen.getByRole("status").textContent).toBe(shown);
    expect(calls()).toEqual(["check_environment", "install_wsl"]);
    expect(button("安装")).toBeEnabled();
  });

  it("a failed Ubuntu install shows its message and its error, and re-checks nothing", async () => {
    const error = "错误代码: Wsl/InstallDistro/WININET_E_CANNOT_CONNECT";
    const { callsOf } = await showWizard({
      check_environment: ENV.noDistro,
      install_ubuntu_distro: failed("安装 Ubuntu 发行版失败", error),
    });
    fireEvent.click(button("安装 Ubuntu"));
    await settle(5_000);
    expect(screen.getByRole("status").textContent).toBe(`安装 Ubuntu 发行版失败\n${error}`);
    expect(callsOf("check_environment")).toHaveLength(1);
    expect(button("安装 Ubuntu")).toBeEnabled();
  });

  it("shows the Ubuntu install's message for 5 s, then re-checks and clears it", async () => {
    const message = "Ubuntu 发行版安装完成。请运行 'wsl' 命令完成初始设置。\nok";
    const { callsOf } = await showWizard({
      check_environment: checks(ENV.noDistro, ENV.fresh),
      install_ubuntu_distro: ok(message),
    });
    fireEvent.click(button("安装 Ubuntu"));
    await settle();
    expect(screen.getByRole("status").textContent).toBe(message);
    await settle(4_999);
    expect(callsOf("check_environment")).toHaveLength(1);
    await settle(1);
    expect(callsOf("check_environment")).toHaveLength(2);
    expect(screen.queryByRole("status")).not.toBeInTheDocument();
    expect(screen.getByText("WSL2 + Ubuntu")).toBeInTheDocument();
  });

  it("installs the agent, initialises its configuration and re-checks; one installation at a time", async () => {
    const install = deferred<unknown>();
    const { calls, onComplete } = await showWizard({
      check_environment: checks(ENV.fresh, ENV.ready),
      install_orvane: () => install.promise,
      init_orvane_config: ok("Orvane 配置初始化成功"),
    });
    fireEvent.click(button("自动安装"));
    await settle();
    expect(screen.getByRole("status")).toHaveTextContent(ORVANE_INSTALLING_MESSAGE);
    expect(button("安装中...")).toBeDisabled();
    expect(installButtons().every((b) => b.hasAttribute("disabled"))).toBe(true);
    expect(button("重新检查")).toBeDisabled();

    install.resolve(ok("Orvane Agent 安装成功"));
    await settle();
    expect(calls()).toEqual(["check_environment", "install_orvane", "init_orvane_config", "check_environment"]);
    expect(screen.getByText("环境就绪！")).toBeInTheDocument();
    await settle(1_500);
    expect(onComplete).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["the install's error text", { install_orvane: failed("安装失败", "git: could not clone") }, "git: could not clone"],
    ["the install's message without an error text", { install_orvane: failed("克隆仓库失败") }, "克隆仓库失败"],
    [
      "the initialisation's message",
      { install_orvane: ok("ok"), init_orvane_config: failed("配置初始化失败", "disk full") },
      "配置初始化失败",
    ],
    [
      "a rejection after the fixed prefix",
      {
        install_orvane: () => {
          throw "boom";
        },
      },
      "安装失败: boom",
    ],
  ])("a failed agent install shows %s", async (_case, answers, shown) => {
    const { callsOf } = await showWizard({ check_environment: ENV.fresh, ...answers });
    fireEvent.click(button("自动安装"));
    await settle();
    expect(screen.getByRole("status").textContent).toBe(shown);
    expect(callsOf("check_environment")).toHaveLength(1);
    expect(button("自动安装")).toBeEnabled();
  });

  it("spins the re-check icon while checking", async () => {
    const second = deferred<EnvironmentStatus>();
    let n = 0;
    await showWizard({ check_environment: () => (n++ === 0 ? ENV.fresh : second.promise) });
    fireEvent.click(button("重新检查"));
    await settle();
    expect(button("重新检查")).toBeDisabled();
    expect(screen.getByTestId("recheck-icon")).toHaveClass("animate-spin");
    second.resolve(ENV.fresh);
    await settle();
    expect(button("重新检查")).toBeEnabled();
    expect(screen.getByTestId("recheck-icon")).not.toHaveClass("animate-spin");
  });
});
