import { describe, expect, it } from "vitest";
import type { ChannelConfig } from "../../lib/types";
import { deferred } from "../../test/host";
import { botAddLink, emptyForm, formFromRecord, isConfigured, recordFromForm, type ChannelForm } from "./channelMapping";
import { readConfiguredFlags } from "./configuredFlags";
import { PLATFORMS, type PlatformId } from "./platforms";

/** A record as the back end answers it: all nine keys, absent values null. */
function stored(platform: PlatformId, fields: Partial<ChannelConfig> = {}): ChannelConfig {
  return {
    platform,
    bot_token: null,
    api_key: null,
    api_secret: null,
    app_id: null,
    home_channel: null,
    base_url: null,
    allowed_users: null,
    additional_config: null,
    ...fields,
  };
}

const MAPPINGS: [PlatformId, ChannelForm, ChannelConfig][] = [
  [
    "telegram",
    { bot_token: "123:ab'c&\"d", allowed_users: "1,2" },
    { platform: "telegram", bot_token: "123:ab'c&\"d", allowed_users: "1,2" },
  ],
  ["discord", { bot_token: "d-token" }, { platform: "discord", bot_token: "d-token" }],
  ["slack", { bot_token: "xoxb-1" }, { platform: "slack", bot_token: "xoxb-1" }],
  [
    "signal",
    { base_url: "http://127.0.0.1:8080", app_id: "+4912345" },
    { platform: "signal", base_url: "http://127.0.0.1:8080", app_id: "+4912345" },
  ],
  [
    "email",
    { email_address: "bot@example.org", email_password: "p=ss/\\w", imap_host: "imap.example.org", smtp_host: "smtp.example.org" },
    {
      platform: "email",
      api_secret: "p=ss/\\w",
      additional_config: { address: "bot@example.org", imap_host: "imap.example.org", smtp_host: "smtp.example.org" },
    },
  ],
  ["weixin", { bot_token: "wx-token", app_id: "gh_1" }, { platform: "weixin", bot_token: "wx-token", app_id: "gh_1" }],
  [
    "feishu",
    { app_id: "cli_a1", api_secret: "s3", domain: "lark" },
    { platform: "feishu", app_id: "cli_a1", api_secret: "s3", additional_config: { domain: "lark" } },
  ],
  ["dingtalk", { app_id: "ding1", api_secret: "s4" }, { platform: "dingtalk", app_id: "ding1", api_secret: "s4" }],
  ["wecom", { app_id: "bot1", api_secret: "s5" }, { platform: "wecom", app_id: "bot1", api_secret: "s5" }],
  ["whatsapp", {}, { platform: "whatsapp" }],
];

describe("form and record", () => {
  it.each(MAPPINGS)("%s: the form saves as the record and reads back from it", (platform, form, record) => {
    expect(recordFromForm(platform, form)).toEqual(record);
    expect(formFromRecord(platform, stored(platform, record))).toEqual(form);
  });

  it("covers every platform", () => {
    expect(MAPPINGS.map(([id]) => id).sort()).toEqual(PLATFORMS.map(({ id }) => id).sort());
  });

  it.each([
    ["telegram", { bot_token: "", allowed_users: "7" }, { platform: "telegram", allowed_users: "7" }],
    ["email", { email_address: "", email_password: "pw", imap_host: "", smtp_host: "" }, { platform: "email", api_secret: "pw" }],
    ["email", { email_address: "", email_password: "", imap_host: "", smtp_host: "smtp.x" }, { platform: "email", additional_config: { smtp_host: "smtp.x" } }],
    ["feishu", { app_id: "cli_1", api_secret: "", domain: "" }, { platform: "feishu", app_id: "cli_1" }],
    ["discord", { bot_token: "" }, { platform: "discord" }],
  ] as [PlatformId, ChannelForm, ChannelConfig][])("%s: empty fields stay out of the record", (platform, form, record) => {
    expect(recordFromForm(platform, form)).toEqual(record);
  });

  it("keeps spaces as typed", () => {
    expect(recordFromForm("slack", { bot_token: " t " })).toEqual({ platform: "slack", bot_token: " t " });
  });

  it.each([
    ["a null answer", "email", null, emptyForm("email")],
    ["nothing stored", "email", stored("email", { additional_config: { address: null, imap_host: null, smtp_host: null } }), emptyForm("email")],
    ["a member that is not a text", "email", stored("email", { additional_config: { address: 42, smtp_host: "s" } }), { ...emptyForm("email"), smtp_host: "s" }],
    ["extras that are not an object", "feishu", stored("feishu", { app_id: "a", additional_config: ["lark"] as never }), { app_id: "a", api_secret: "", domain: "" }],
    ["the default domain", "feishu", stored("feishu", { additional_config: { domain: "feishu" } }), { app_id: "", api_secret: "", domain: "feishu" }],
    ["fields of other platforms", "discord", stored("discord", { app_id: "x", api_secret: "y" }), { bot_token: "" }],
  ] as [string, PlatformId, ChannelConfig | null, ChannelForm][])("reads %s", (_case, platform, record, form) => {
    expect(formFromRecord(platform, record)).toEqual(form);
  });
});

describe("configured flag", () => {
  it.each([
    ["no record", "telegram", null, false],
    ["a record with nothing stored", "telegram", stored("telegram"), false],
    ["a stored token", "telegram", stored("telegram", { bot_token: "t" }), true],
    ["only the allowed users", "telegram", stored("telegram", { allowed_users: "1" }), true],
    ["e-mail with nothing stored", "email", stored("email", { additional_config: { address: null, imap_host: null, smtp_host: null } }), false],
    ["e-mail with an address", "email", stored("email", { additional_config: { address: "a@b.c", imap_host: null, smtp_host: null } }), true],
    ["Feishu with only the default domain", "feishu", stored("feishu", { additional_config: { domain: "feishu" } }), false],
    ["Feishu with an App ID", "feishu", stored("feishu", { app_id: "cli", additional_config: { domain: "feishu" } }), true],
    ["a value of another platform's field", "discord", stored("discord", { app_id: "x" }), false],
    ["WhatsApp enabled", "whatsapp", stored("whatsapp"), true],
    ["WhatsApp not enabled", "whatsapp", null, false],
  ] as [string, PlatformId, ChannelConfig | null, boolean][])("%s", (_case, platform, record, expected) => {
    expect(isConfigured(platform, record)).toBe(expected);
  });

  it("asks one platform after another, in the page's order; a failure counts as not configured", async () => {
    const pending: { platform: PlatformId; answer: ReturnType<typeof deferred<ChannelConfig | null>> }[] = [];
    const pass = readConfiguredFlags((platform) => {
      const answer = deferred<ChannelConfig | null>();
      pending.push({ platform, answer });
      return answer.promise;
    });
    for (const [index, { id }] of PLATFORMS.entries()) {
      await Promise.resolve();
      expect(pending).toHaveLength(index + 1);
      expect(pending[index].platform).toBe(id);
      if (id === "discord") pending[index].answer.reject("wsl failed");
      else if (id === "telegram") pending[index].answer.resolve(stored(id, { bot_token: "t" }));
      else pending[index].answer.resolve(id === "whatsapp" ? null : stored(id));
      await Promise.resolve();
    }
    const flags = await pass;
    expect(Object.entries(flags).filter(([, configured]) => configured)).toEqual([["telegram", true]]);
    expect(Object.keys(flags)).toEqual(PLATFORMS.map(({ id }) => id));
  });
});

describe("Feishu bot-add link", () => {
  it.each([
    ["cli_a1", "feishu", "https://applink.feishu.cn/client/chat/open?appId=cli_a1&openType=botAdd"],
    ["cli_a1", "", "https://applink.feishu.cn/client/chat/open?appId=cli_a1&openType=botAdd"],
    ["cli_a1", "lark", "https://applink.larksuite.com/client/chat/open?appId=cli_a1&openType=botAdd"],
    ["", "lark", ""],
  ])("App ID %j, domain %j", (appId, domain, link) => {
    expect(botAddLink(appId, domain)).toBe(link);
  });
});
