import type { ComponentType } from "react";
import { DashboardPage } from "./pages/dashboard/DashboardPage";
import { ChatPage } from "./pages/chat/ChatPage";
import { LogsPage } from "./pages/logs/LogsPage";
import { CommandReferencePage } from "./pages/commands/CommandReferencePage";
import { AIConfig } from "./pages/config/AIConfig";
import { SkillsPage } from "./pages/skills/SkillsPage";
import { ChannelsPage } from "./pages/channels/ChannelsPage";
import type { PageId } from "./navigation";
import type { PageProps } from "./pageProps";

// The component shown for each page id. A page that is not listed yet keeps its
// navigation entry and leaves the main area empty; each page adds its own line.
export const PAGES: Partial<Record<PageId, ComponentType<PageProps>>> = {
  dashboard: DashboardPage,
  config: AIConfig,
  channels: ChannelsPage,
  chat: ChatPage,
  logs: LogsPage,
  commands: CommandReferencePage,
  skills: SkillsPage,
};
