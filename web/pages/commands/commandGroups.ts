export interface CommandEntry {
  cmd: string;
  desc: string;
  example?: string;
}

export interface CommandGroup {
  title: string;
  entries: readonly CommandEntry[];
}

export interface GlobalFlag {
  flag: string;
  meaning: string;
}

/** What the copy button puts on the clipboard: the example when there is one. */
export function copyText(entry: CommandEntry): string {
  return entry.example ?? entry.cmd;
}

export const COMMAND_GROUPS: readonly CommandGroup[] = [
  {
    title: "基本使用",
    entries: [
      { cmd: "orvane", desc: "启动交互式聊天", example: "orvane" },
      { cmd: "orvane chat", desc: "交互式聊天", example: 'orvane chat -q "Hello"' },
      { cmd: "orvane -c", desc: "继续最近的会话", example: "orvane -c" },
      { cmd: 'orvane -c "name"', desc: "按名称继续会话", example: 'orvane -c "my project"' },
      { cmd: "orvane --resume <id>", desc: "按 ID 继续会话", example: "orvane --resume abc123" },
    ],
  },
  {
    title: "配置管理",
    entries: [
      { cmd: "orvane setup", desc: "运行设置向导" },
      { cmd: "orvane model", desc: "选择默认模型" },
      { cmd: "orvane config", desc: "查看配置" },
      { cmd: "orvane config edit", desc: "编辑配置文件" },
      { cmd: "orvane config set", desc: "设置配置值", example: "orvane config set model gpt-4" },
      { cmd: "orvane login", desc: "登录到 Provider" },
      { cmd: "orvane logout", desc: "清除认证" },
      { cmd: "orvane auth", desc: "管理认证凭据" },
    ],
  },
  {
    title: "消息网关",
    entries: [
      { cmd: "orvane gateway", desc: "消息网关管理" },
      { cmd: "orvane gateway run", desc: "运行网关（前台）" },
      { cmd: "orvane gateway start", desc: "启动网关服务" },
      { cmd: "orvane gateway stop", desc: "停止网关服务" },
      { cmd: "orvane gateway status", desc: "查看网关状态" },
      { cmd: "orvane gateway setup", desc: "配置消息平台" },
      { cmd: "orvane whatsapp", desc: "WhatsApp 设置" },
    ],
  },
  {
    title: "技能管理",
    entries: [
      { cmd: "orvane skills", desc: "技能管理" },
      { cmd: "orvane skills list", desc: "列出已安装技能" },
      { cmd: "orvane skills browse", desc: "浏览技能 Hub" },
      { cmd: "orvane skills search", desc: "搜索技能", example: 'orvane skills search "web"' },
      { cmd: "orvane skills install", desc: "安装技能", example: "orvane skills install <name>" },
      { cmd: "orvane skills uninstall", desc: "移除技能" },
      { cmd: "orvane skills inspect", desc: "查看技能详情" },
      { cmd: "orvane -s <skill>", desc: "预加载技能", example: "orvane -s github-auth" },
    ],
  },
  {
    title: "会话管理",
    entries: [
      { cmd: "orvane sessions", desc: "会话管理" },
      { cmd: "orvane sessions list", desc: "列出历史会话" },
      { cmd: "orvane sessions browse", desc: "交互式会话选择" },
      { cmd: "orvane sessions rename", desc: "重命名会话" },
      { cmd: "orvane sessions delete", desc: "删除会话" },
      { cmd: "orvane sessions export", desc: "导出会话" },
    ],
  },
  {
    title: "系统维护",
    entries: [
      { cmd: "orvane status", desc: "查看系统状态" },
      { cmd: "orvane doctor", desc: "诊断检查" },
      { cmd: "orvane logs", desc: "查看日志", example: "orvane logs -f" },
      { cmd: "orvane logs errors", desc: "查看错误日志" },
      { cmd: "orvane version", desc: "显示版本" },
      { cmd: "orvane update", desc: "更新 Orvane" },
      { cmd: "orvane backup", desc: "备份配置" },
      { cmd: "orvane import", desc: "恢复备份" },
      { cmd: "orvane uninstall", desc: "卸载 Orvane" },
    ],
  },
  {
    title: "高级功能",
    entries: [
      { cmd: "orvane webhook", desc: "Webhook 管理" },
      { cmd: "orvane cron", desc: "定时任务管理" },
      { cmd: "orvane plugins", desc: "插件管理" },
      { cmd: "orvane memory", desc: "内存配置" },
      { cmd: "orvane tools", desc: "工具配置" },
      { cmd: "orvane mcp", desc: "MCP 服务器管理" },
      { cmd: "orvane insights", desc: "使用统计" },
      { cmd: "orvane profile", desc: "多实例管理" },
      { cmd: "orvane pairing", desc: "配对码管理" },
    ],
  },
];

export const GLOBAL_FLAGS: readonly GlobalFlag[] = [
  { flag: "--version, -V", meaning: "显示版本信息" },
  { flag: "--resume SESSION", meaning: "恢复指定会话" },
  { flag: "--continue [NAME]", meaning: "继续最近或命名会话" },
  { flag: "--worktree, -w", meaning: "在隔离 git worktree 中运行" },
  { flag: "--skills SKILLS", meaning: "预加载技能" },
  { flag: "--yolo", meaning: "跳过所有危险命令确认" },
];
