import { botAddLink, type ChannelForm } from "./channelMapping";
import type { PlatformId } from "./platforms";

const BOX = "p-4 rounded-lg border border-brand-500/30 bg-brand-500/5 space-y-2";

function FeishuBotLink({ link }: { link: string }) {
  return (
    <div className={BOX}>
      <p className="text-sm font-medium text-white">机器人添加链接</p>
      <p className="text-xs text-dark-400">点击下方链接或复制分享给团队成员，可直接将机器人添加到群聊</p>
      <div className="flex gap-2">
        <input
          type="text"
          readOnly
          aria-label="机器人添加链接"
          value={link}
          className="flex-1 px-3 py-2 rounded-lg bg-dark-900 border border-dark-600 text-dark-300 text-xs font-mono"
        />
        <button
          type="button"
          className="btn-secondary text-sm"
          onClick={() => void navigator.clipboard?.writeText(link).catch(() => {})}
        >
          复制
        </button>
        <a href={link} target="_blank" rel="noopener noreferrer" className="btn-secondary text-sm">
          打开
        </a>
      </div>
    </div>
  );
}

function Notice({ title, text }: { title: string; text: string }) {
  return (
    <div className={BOX}>
      <p className="text-sm font-medium text-white">{title}</p>
      <p className="text-xs text-dark-400">{text}</p>
    </div>
  );
}

/** Feishu, DingTalk and WeCom explain how the bot joins a chat, once an App ID is filled in. */
export function ExtraBox({ platform, form }: { platform: PlatformId; form: ChannelForm }) {
  const appId = form.app_id ?? "";
  if (appId === "") return null;
  switch (platform) {
    case "feishu":
      return <FeishuBotLink link={botAddLink(appId, form.domain ?? "")} />;
    case "dingtalk":
      return (
        <Notice
          title="机器人添加提示"
          text="钉钉机器人需要在钉钉开放平台配置机器人，并将 App Key 和 App Secret 配置到 Orvane。 用户在钉钉群聊中添加机器人后，机器人即可接收消息。"
        />
      );
    case "wecom":
      return (
        <Notice
          title="企业微信机器人添加提示"
          text="企业微信机器人需要在企业微信管理后台创建应用，配置 Bot ID 和 Secret。 配置完成后，在企业微信中搜索应用名称即可与机器人对话。"
        />
      );
    default:
      return null;
  }
}
