import type { FormField } from "./platforms";

export type FieldType = "password" | "text" | "url" | "select";

export interface FieldDescriptor {
  label: string;
  placeholder: string;
  type: FieldType;
}

export const FIELD_DESCRIPTORS: Record<FormField, FieldDescriptor> = {
  bot_token: { label: "Bot Token", placeholder: "从平台获取的 Token", type: "password" },
  api_secret: { label: "API Secret", placeholder: "API Secret 或 App Secret", type: "password" },
  app_id: { label: "App ID", placeholder: "应用 ID", type: "text" },
  base_url: { label: "Base URL", placeholder: "服务器地址", type: "url" },
  allowed_users: { label: "允许的用户 ID", placeholder: "逗号分隔的用户 ID", type: "text" },
  email_address: { label: "邮箱地址", placeholder: "your-name@gmail.com", type: "text" },
  email_password: { label: "邮箱密码", placeholder: "邮箱密码或授权码", type: "password" },
  imap_host: { label: "IMAP 服务器", placeholder: "如: imap.gmail.com", type: "text" },
  smtp_host: { label: "SMTP 服务器", placeholder: "如: smtp.gmail.com", type: "text" },
  domain: { label: "域名", placeholder: "", type: "select" },
};

/** The choice of the Feishu domain field. */
export const DOMAIN_OPTIONS = [
  { value: "", label: "请选择" },
  { value: "feishu", label: "飞书 (feishu.cn)" },
  { value: "lark", label: "Lark (larksuite.com)" },
] as const;
