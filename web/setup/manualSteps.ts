import { settings } from "../lib/settings";

export type StepLineKind = "command" | "comment" | "done";

export interface StepLine {
  kind: StepLineKind;
  text: string;
}

export interface ManualStep {
  heading: string;
  /** The last three steps are optional extras and are set apart in colour. */
  extra: boolean;
  lines: StepLine[];
}

const cmd = (text: string): StepLine => ({ kind: "command", text });
const note = (text: string): StepLine => ({ kind: "comment", text });

export function manualSteps(s = settings): ManualStep[] {
  return [
    {
      heading: "Step 1: 打开 PowerShell，进入 WSL Ubuntu",
      extra: false,
      lines: [cmd("wsl -d Ubuntu"), note("# 输入你设置的密码 (如: 472958)")],
    },
    {
      heading: "Step 2: 安装必要的系统包",
      extra: false,
      lines: [cmd("sudo apt update"), cmd("sudo apt install python3.12-venv git curl -y"), note("# 输入密码确认安装")],
    },
    {
      heading: "Step 3: 克隆 Orvane Agent",
      extra: false,
      lines: [
        cmd("mkdir -p ~/.orvane"),
        cmd("cd ~/.orvane"),
        cmd("rm -rf orvane-agent  # 如果已存在则删除"),
        cmd(`git clone ${s.agentRepoUrl}`),
        cmd("cd orvane-agent"),
      ],
    },
    {
      heading: "Step 4: 创建虚拟环境",
      extra: false,
      lines: [
        cmd("rm -rf .venv  # 如果已存在则删除"),
        cmd("python3 -m venv .venv"),
        cmd("source .venv/bin/activate"),
        note("# 看到 (.venv) 前缀表示成功"),
      ],
    },
    {
      heading: "Step 5: 安装 Orvane (国内镜像加速)",
      extra: false,
      lines: [cmd(`pip install -e ".[all]" -i ${s.pipIndexUrl}`), note("# 等待安装完成，约2-5分钟")],
    },
    {
      heading: "Step 6: 验证安装",
      extra: false,
      lines: [
        cmd("python -m orvane --version"),
        note("# 显示版本号表示成功"),
        { kind: "done", text: '✅ 完成后点击下方"重新检查"按钮' },
      ],
    },
    {
      heading: "🖥️ Step 7: 配置 Windows 操作支持",
      extra: true,
      lines: [
        note("# Orvane 需要配置才能操作 Windows 软件"),
        cmd("cd ~/.orvane/orvane-agent"),
        cmd("mkdir -p config"),
        cmd("nano config/settings.yaml"),
        note("# 粘贴以下配置："),
        cmd("ai:"),
        cmd("  provider: openrouter"),
        cmd("  model: anthropic/claude-3.5-sonnet"),
        cmd("shell_cmd: powershell.exe"),
        cmd("browser:"),
        cmd("  type: edge"),
        note("# 按 Ctrl+O 保存，Ctrl+X 退出"),
      ],
    },
    {
      heading: "🔐 Step 8: 设置 API Key",
      extra: true,
      lines: [
        cmd("nano ~/.orvane/.env"),
        note("# 添加你的 OpenRouter API Key："),
        cmd("OPENROUTER_API_KEY=sk-or-v1-xxxxxxxx"),
        note("# 按 Ctrl+O 保存，Ctrl+X 退出"),
      ],
    },
    {
      heading: "🚀 Step 9: 启动 Orvane",
      extra: true,
      lines: [
        cmd("source ~/.orvane/orvane-agent/.venv/bin/activate"),
        cmd("orvane gateway run"),
        note("# 启动后在浏览器打开 http://127.0.0.1:8000 使用 Web 界面"),
      ],
    },
  ];
}
