import { ExternalLink, Save, SquareTerminal, Zap } from "lucide-react";
import { Spinner } from "../../components/Spinner";
import type { ChannelForm } from "./channelMapping";
import { ExtraBox } from "./ExtraBox";
import { DOMAIN_OPTIONS, FIELD_DESCRIPTORS } from "./fields";
import type { FormField, Platform } from "./platforms";
import { ResultLine, type ChannelResult } from "./ResultLine";

interface PlatformFormProps {
  platform: Platform;
  form: ChannelForm;
  saving: boolean;
  testing: boolean;
  openingTerminal: boolean;
  result: ChannelResult | undefined;
  onChange: (field: FormField, value: string) => void;
  onSave: () => void;
  onTest: () => void;
  onOpenTerminal: () => void;
}

const INPUT = "w-full px-3 py-2 rounded-lg bg-dark-900 border border-dark-600 text-white text-sm focus:outline-none focus:border-brand-500";

function HelpLink({ url, text }: { url: string; text: string }) {
  return (
    <a href={url} target="_blank" rel="noopener noreferrer" className="inline-flex items-center gap-1 text-sm text-brand-400 hover:underline">
      <ExternalLink className="w-4 h-4" />
      {text}
    </a>
  );
}

function FieldInput({ name, value, onChange }: { name: FormField; value: string; onChange: (value: string) => void }) {
  const { label, placeholder, type } = FIELD_DESCRIPTORS[name];
  const id = `channel-${name}`;
  return (
    <div>
      <label htmlFor={id} className="block text-sm text-dark-300 mb-1">
        {label}
        {type === "password" && <span className="ml-1 text-xs text-dark-500">(安全存储)</span>}
      </label>
      {type === "select" ? (
        <select id={id} value={value} onChange={(event) => onChange(event.target.value)} className={INPUT}>
          {DOMAIN_OPTIONS.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
      ) : (
        <input
          id={id}
          type={type}
          value={value}
          placeholder={placeholder}
          autoComplete="off"
          onChange={(event) => onChange(event.target.value)}
          className={INPUT}
        />
      )}
    </div>
  );
}

export function PlatformForm(props: PlatformFormProps) {
  const { platform, form, saving, testing, openingTerminal, result, onChange, onSave, onTest, onOpenTerminal } = props;
  const terminalIcon = openingTerminal ? <Spinner /> : <SquareTerminal className="w-4 h-4" />;

  if (platform.configFields.length === 0) {
    return (
      <div className="space-y-4">
        <p className="text-sm text-dark-300">WhatsApp 需要通过终端进行扫码登录配置。点击下方按钮打开终端，按照提示完成设置。</p>
        <button type="button" className="btn-primary" disabled={openingTerminal} onClick={onOpenTerminal}>
          {terminalIcon}
          打开终端配置
        </button>
        {platform.helpUrl && (
          <div>
            <HelpLink url={platform.helpUrl} text={`查看 ${platform.name} 配置指南`} />
          </div>
        )}
      </div>
    );
  }

  return (
    <div className="space-y-4">
      {platform.configFields.map((name) => (
        <FieldInput key={name} name={name} value={form[name] ?? ""} onChange={(value) => onChange(name, value)} />
      ))}

      <div className="flex items-center justify-between gap-3 p-3 rounded-lg bg-dark-900/60 border border-dark-700">
        <span className="text-sm text-dark-300">使用终端进行交互式配置</span>
        <button type="button" className="btn-secondary text-sm" disabled={openingTerminal} onClick={onOpenTerminal}>
          {terminalIcon}
          打开终端
        </button>
      </div>

      {platform.helpUrl && <HelpLink url={platform.helpUrl} text={`获取 ${platform.name} 配置指南`} />}

      <ExtraBox platform={platform.id} form={form} />

      <div className="flex gap-2">
        <button type="button" className="btn-primary disabled:opacity-50" disabled={saving} onClick={onSave}>
          {saving ? <Spinner /> : <Save className="w-4 h-4" />}
          保存配置
        </button>
        <button type="button" className="btn-secondary" disabled={testing} onClick={onTest}>
          {testing ? <Spinner /> : <Zap className="w-4 h-4" />}
          测试连接
        </button>
      </div>

      {result && <ResultLine result={result} />}
    </div>
  );
}
