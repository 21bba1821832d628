import { Bell, Building2, Feather, Gamepad2, Hash, Mail, MessageCircle, Send, Shield, Smartphone, type LucideIcon } from "lucide-react";

export type PlatformId =
  | "telegram"
  | "discord"
  | "slack"
  | "whatsapp"
  | "signal"
  | "email"
  | "weixin"
  | "feishu"
  | "dingtalk"
  | "wecom";

export type FormField =
  | "bot_token"
  | "api_secret"
  | "app_id"
  | "base_url"
  | "allowed_users"
  | "email_address"
  | "email_password"
  | "imap_host"
  | "smtp_host"
  | "domain";

export interface Platform {
  id: PlatformId;
  name: string;
  description: string;
  configFields: readonly FormField[];
  helpUrl: string | null;
  setupCommand: string;
  needsTerminal: boolean;
  icon: LucideIcon;
}

/** The ten platforms in the order of the page (and of the configured-flag pass). */
export const PLATFORMS: readonly Platform[] = [
  {
    id: "telegram",
    name: "Telegram",
    description: "即时通讯平台",
    configFields: ["bot_token", "allowed_users"],
    helpUrl: "https://t.me/BotFather",
    setupCommand: "orvane gateway setup telegram",
    needsTerminal: false,
    icon: Send,
  },
  {
    id: "discord",
    name: "Discord",
    description: "游戏社区平台",
    configFields: ["bot_token"],
    helpUrl: "https://discord.com/developers/applications",
    setupCommand: "orvane gateway setup discord",
    needsTerminal: false,
    icon: Gamepad2,
  },
  {
    id: "slack",
    name: "Slack",
    description: "企业协作平台",
    configFields: ["bot_token"],
    helpUrl: "https://api.slack.com/apps",
    setupCommand: "orvane gateway setup slack",
    needsTerminal: false,
    icon: Hash,
  },
  {
    id: "whatsapp",
    name: "WhatsApp",
    description: "全球即时通讯",
    configFields: [],
    helpUrl: "https://github.com/pedroslopez/whatsapp-web.js",
    setupCommand: "orvane whatsapp",
    needsTerminal: true,
    icon: Smartphone,
  },
  {
    id: "signal",
    name: "Signal",
    description: "隐私通讯平台",
    configFields: ["base_url", "app_id"],
    helpUrl: "https://github.com/bbernhard/signal-cli-rest-api",
    setupCommand: "orvane gateway setup signal",
    needsTerminal: false,
    icon: Shield,
  },
  {
    id: "email",
    name: "Email",
    description: "邮件收发",
    configFields: ["email_address", "email_password", "imap_host", "smtp_host"],
    helpUrl: null,
    setupCommand: "orvane gateway setup email",
    needsTerminal: false,
    icon: Mail,
  },
  {
    id: "weixin",
    name: "微信",
    description: "中国最大社交平台",
    configFields: ["bot_token", "app_id"],
    helpUrl: "https://mp.weixin.qq.com/",
    setupCommand: "orvane gateway setup weixin",
    needsTerminal: false,
    icon: MessageCircle,
  },
  {
    id: "feishu",
    name: "飞书",
    description: "字节跳动企业协作",
    configFields: ["app_id", "api_secret", "domain"],
    helpUrl: "https://open.feishu.cn/",
    setupCommand: "orvane gateway setup feishu",
    needsTerminal: false,
    icon: Feather,
  },
  {
    id: "dingtalk",
    name: "钉钉",
    description: "阿里巴巴企业办公",
    configFields: ["app_id", "api_secret"],
    helpUrl: "https://open.dingtalk.com/",
    setupCommand: "orvane gateway setup dingtalk",
    needsTerminal: false,
    icon: Bell,
  },
  {
    id: "wecom",
    name: "企业微信",
    description: "腾讯企业通讯",
    configFields: ["app_id", "api_secret"],
    helpUrl: "https://work.weixin.qq.com/wework_admin/",
    setupCommand: "orvane gateway setup wecom",
    needsTerminal: false,
    icon: Building2,
  },
];

export const INITIAL_PLATFORM: PlatformId = "telegram";

export function platformOf(id: PlatformId): Platform {
  return PLATFORMS.find((platform) => platform.id === id)!;
}
