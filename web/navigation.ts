import {
  BookOpen,
  LayoutDashboard,
  MessageSquare,
  MessagesSquare,
  Puzzle,
  Settings,
  Terminal,
  type LucideIcon,
} from "lucide-react";

export type PageId = "dashboard" | "chat" | "config" | "skills" | "channels" | "logs" | "commands";

export interface NavEntry {
  page: PageId;
  label: string;
  icon: LucideIcon;
}

export const INITIAL_PAGE: PageId = "dashboard";

export const NAVIGATION: readonly NavEntry[] = [
  { page: "dashboard", label: "仪表盘", icon: LayoutDashboard },
  { page: "chat", label: "聊天", icon: MessagesSquare },
  { page: "config", label: "AI 配置", icon: Settings },
  { page: "skills", label: "技能管理", icon: Puzzle },
  { page: "channels", label: "消息平台", icon: MessageSquare },
  { page: "logs", label: "日志", icon: Terminal },
  { page: "commands", label: "命令参考", icon: BookOpen },
];

export function pageLabel(page: PageId): string {
  return NAVIGATION.find((entry) => entry.page === page)?.label ?? "";
}

/** Before the environment is ready only the dashboard can be chosen. */
export function isPageEnabled(page: PageId, envReady: boolean): boolean {
  return envReady || page === INITIAL_PAGE;
}
