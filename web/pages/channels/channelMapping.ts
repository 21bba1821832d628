import type { ChannelConfig } from "../../lib/types";
import { platformOf, type FormField, type PlatformId } from "./platforms";

type RecordField = "bot_token" | "api_secret" | "app_id" | "base_url" | "allowed_users";

/** Where a form field lives in the record: a field of its own, or a member of `additional_config`. */
type RecordPath = { field: RecordField } | { extra: string };

export type ChannelForm = Partial<Record<FormField, string>>;

const field = (name: RecordField): RecordPath => ({ field: name });
const extra = (name: string): RecordPath => ({ extra: name });

const SAME_NAME: Partial<Record<FormField, RecordPath>> = {
  bot_token: field("bot_token"),
  api_secret: field("api_secret"),
  app_id: field("app_id"),
  base_url: field("base_url"),
  allowed_users: field("allowed_users"),
};

const RECORD_PATHS: Record<PlatformId, Partial<Record<FormField, RecordPath>>> = {
  telegram: SAME_NAME,
  discord: SAME_NAME,
  slack: SAME_NAME,
  whatsapp: {},
  signal: SAME_NAME,
  email: {
    email_address: extra("address"),
    email_password: field("api_secret"),
    imap_host: extra("imap_host"),
    smtp_host: extra("smtp_host"),
  },
  weixin: SAME_NAME,
  feishu: { ...SAME_NAME, domain: extra("domain") },
  dingtalk: SAME_NAME,
  wecom: SAME_NAME,
};

function pathOf(platform: PlatformId, formField: FormField): RecordPath {
  return RECORD_PATHS[platform][formField]!;
}

function readPath(record: ChannelConfig, path: RecordPath): string {
  const value = "field" in path ? record[path.field] : extraMembers(record)[path.extra];
  return typeof value === "string" ? value : "";
}

function extraMembers(record: ChannelConfig): Record<string, unknown> {
  const value = record.additional_config;
  return value !== null && typeof value === "object" && !Array.isArray(value) ? value : {};
}

/** One empty text per form field of the platform. */
export function emptyForm(platform: PlatformId): ChannelForm {
  return Object.fromEntries(platformOf(platform).configFields.map((name) => [name, ""]));
}

/** The form for a stored record; absent, null or empty values leave their fields empty. */
export function formFromRecord(platform: PlatformId, record: ChannelConfig | null): ChannelForm {
  if (!record) return emptyForm(platform);
  return Object.fromEntries(
    platformOf(platform).configFields.map((name) => [name, readPath(record, pathOf(platform, name))]),
  );
}

/**
 * The record to save: only the fields the user filled in, so an emptied field
 * leaves its stored value alone; `additional_config` only when it has a member.
 */
export function recordFromForm(platform: PlatformId, form: ChannelForm): ChannelConfig {
  const record: ChannelConfig = { platform };
  const members: Record<string, string> = {};
  for (const name of platformOf(platform).configFields) {
    const value = form[name] ?? "";
    if (value === "") continue;
    const path = pathOf(platform, name);
    if ("field" in path) record[path.field] = value;
    else members[path.extra] = value;
  }
  if (Object.keys(members).length > 0) record.additional_config = members;
  return record;
}

/**
 * Whether the platform holds settings. The back end answers every platform but
 * WhatsApp with a record even when nothing is stored (and fills Feishu's domain
 * with its default), so a record alone says nothing: one stored value must be
 * in it. WhatsApp is answered with a record only while it is enabled.
 */
export function isConfigured(platform: PlatformId, record: ChannelConfig | null): boolean {
  if (!record) return false;
  if (platform === "whatsapp") return true;
  const form = formFromRecord(platform, record);
  return platformOf(platform).configFields.some((name) => name !== "domain" && form[name] !== "");
}

const FEISHU_APP_LINK = "https://applink.feishu.cn";
const LARK_APP_LINK = "https://applink.larksuite.com";

/** The link that adds the Feishu (or Lark) bot to a chat; empty without an App ID. */
export function botAddLink(appId: string, domain: string): string {
  if (appId === "") return "";
  const base = domain === "lark" ? LARK_APP_LINK : FEISHU_APP_LINK;
  return `${base}/client/chat/open?appId=${appId}&openType=botAdd`;
}
