import { BookOpen, Eye, EyeOff } from "lucide-react";
import type { ConfiguredProvider } from "../../lib/types";
import { API_TYPES, type DialogState } from "./dialogState";
import { ModelPicker } from "./ModelPicker";
import { openDocsLink } from "./openLink";

interface ConfigureFormProps {
  state: DialogState;
  editing: ConfiguredProvider | null;
  clash: boolean;
  suggestion: string | null;
  onChange: (patch: Partial<DialogState>) => void;
  onUseSuggestion: () => void;
  onToggleModel: (id: string) => void;
  onRemoveModel: (id: string) => void;
  onAddCustomModel: () => void;
}

const INPUT = "w-full px-3 py-2 rounded-lg bg-dark-900 border text-white text-sm focus:outline-none disabled:opacity-60";
const LABEL = "block text-sm text-dark-300 mb-1";

export function ConfigureForm({
  state,
  editing,
  clash,
  suggestion,
  onChange,
  onUseSuggestion,
  onToggleModel,
  onRemoveModel,
  onAddCustomModel,
}: ConfigureFormProps) {
  const storedKey = editing?.has_api_key ? editing.api_key_masked : null;
  const keptKey = Boolean(editing?.has_api_key);
  const docsUrl = state.preset?.docs_url;

  return (
    <div className="space-y-4">
      <div>
        <label htmlFor="provider-name" className={LABEL}>
          Provider 名称 <span className="text-dark-500">(用于配置标识，如 anthropic-custom)</span>
        </label>
        <input
          id="provider-name"
          type="text"
          value={state.name}
          disabled={editing !== null}
          placeholder="如: anthropic-custom, my-openai"
          onChange={(event) => onChange({ name: event.target.value, error: null })}
          className={`${INPUT} ${clash ? "border-yellow-500" : "border-dark-600 focus:border-brand-500"}`}
        />
        {editing ? (
          <p className="mt-1 text-xs text-dark-400">Provider 名称不可修改，如需更改请删除后重新创建</p>
        ) : (
          clash && (
            <div className="mt-1 space-y-1">
              <p className="text-xs text-yellow-400">⚠️ 您使用的是官方 Provider 名称，但修改了 API 地址。建议使用不同的名称以避免配置冲突。</p>
              <button type="button" className="text-xs text-brand-400 hover:underline" onClick={onUseSuggestion}>
                使用建议名称: {suggestion ?? ""}
              </button>
            </div>
          )
        )}
      </div>

      <div>
        <label htmlFor="provider-base-url" className={LABEL}>
          API 地址
        </label>
        <input
          id="provider-base-url"
          type="text"
          value={state.baseUrl}
          placeholder="https://api.openai.com/v1"
          onChange={(event) => onChange({ baseUrl: event.target.value, error: null })}
          className={`${INPUT} border-dark-600 focus:border-brand-500`}
        />
      </div>

      <div>
        <label htmlFor="provider-api-key" className={LABEL}>
          API Key {!state.preset?.requires_api_key && <span className="text-dark-500">(可选)</span>}
        </label>
        {keptKey && (
          <p className="mb-1 flex items-center gap-2 text-xs text-dark-400">
            当前:
            <code className="px-1.5 py-0.5 rounded bg-dark-900 text-dark-300">{storedKey}</code>
            <span className="text-green-400">✓ 已配置</span>
          </p>
        )}
        <div className="flex gap-2">
          <input
            id="provider-api-key"
            type={state.showKey ? "text" : "password"}
            value={state.apiKey}
            autoComplete="off"
            placeholder={keptKey ? "留空保持原有 API Key 不变，或输入新的 Key" : "sk-..."}
            onChange={(event) => onChange({ apiKey: event.target.value })}
            className={`${INPUT} border-dark-600 focus:border-brand-500`}
          />
          <button
            type="button"
            className="btn-icon"
            aria-label={state.showKey ? "隐藏 API Key" : "显示 API Key"}
            onClick={() => onChange({ showKey: !state.showKey })}
          >
            {state.showKey ? <EyeOff className="w-4 h-4" /> : <Eye className="w-4 h-4" />}
          </button>
        </div>
        {keptKey && <p className="mt-1 text-xs text-dark-400">💡 如果不需要更改 API Key，请保持为空</p>}
      </div>

      <div>
        <label htmlFor="provider-api-type" className={LABEL}>
          API 类型
        </label>
        <select
          id="provider-api-type"
          value={state.apiType}
          onChange={(event) => onChange({ apiType: event.target.value })}
          className={`${INPUT} border-dark-600 focus:border-brand-500`}
        >
          {API_TYPES.map((type) => (
            <option key={type.value} value={type.value}>
              {type.label}
            </option>
          ))}
        </select>
      </div>

      <ModelPicker
        preset={state.preset}
        chosen={state.modelIds}
        customModel={state.customModel}
        onToggle={onToggleModel}
        onRemove={onRemoveModel}
        onCustomModelChange={(customModel) => onChange({ customModel })}
        onAddCustom={onAddCustomModel}
      />

      {docsUrl && (
        <button
          type="button"
          className="inline-flex items-center gap-1 text-sm text-brand-400 hover:underline"
          onClick={() => void openDocsLink(docsUrl)}
        >
          <BookOpen className="w-4 h-4" />
          查看官方文档
        </button>
      )}
    </div>
  );
}
