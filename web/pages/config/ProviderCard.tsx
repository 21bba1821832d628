import { useState } from "react";
import { ChevronDown, Star } from "lucide-react";
import { Spinner } from "../../components/Spinner";
import { call } from "../../lib/commands";
import { errorText } from "../../lib/ipc";
import type { ConfiguredModel, ConfiguredProvider, ProviderPreset } from "../../lib/types";
import { hasCustomAddress, presetOfProvider } from "./presets";

interface ProviderCardProps {
  provider: ConfiguredProvider;
  officialProviders: readonly ProviderPreset[];
  onSetPrimary: (model: ConfiguredModel) => void;
  onReload: () => void;
  onEdit: (provider: ConfiguredProvider) => void;
}

export function ProviderCard({ provider, officialProviders, onSetPrimary, onReload, onEdit }: ProviderCardProps) {
  const [expanded, setExpanded] = useState(true);
  const [deleting, setDeleting] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const [deleteError, setDeleteError] = useState<string | null>(null);

  const preset = presetOfProvider(provider.name, officialProviders);

  const remove = async () => {
    setDeleting(true);
    try {
      await call("delete_provider", { providerName: provider.name });
      setConfirming(false);
      onReload();
    } catch (error) {
      setDeleteError(`删除失败: ${errorText(error)}`);
    } finally {
      setDeleting(false);
    }
  };

  return (
    <div data-testid={`provider-${provider.name}`} className="rounded-lg border border-dark-700 bg-dark-900/50">
      <button
        type="button"
        aria-expanded={expanded}
        onClick={() => setExpanded((open) => !open)}
        className="w-full flex items-center gap-3 p-4 text-left"
      >
        <span className="text-2xl">{preset?.icon ?? "🔌"}</span>
        <span className="flex-1 min-w-0">
          <span className="flex items-center gap-2">
            <span className="text-white font-medium">{provider.name}</span>
            {provider.has_api_key && (
              <span className="px-1.5 py-0.5 rounded text-xs bg-green-500/20 text-green-400">已配置</span>
            )}
            {hasCustomAddress(provider.base_url, preset) && (
              <span className="px-1.5 py-0.5 rounded text-xs bg-amber-500/20 text-amber-400">自定义地址</span>
            )}
          </span>
          <span className="block text-xs text-dark-400 truncate">{provider.base_url}</span>
        </span>
        <span className="text-sm text-dark-400">{provider.models.length} 模型</span>
        <ChevronDown className={`w-4 h-4 text-dark-400 transition-transform ${expanded ? "rotate-180" : ""}`} />
      </button>

      {expanded && (
        <div className="px-4 pb-4 space-y-3">
          {provider.api_key_masked && (
            <p className="text-sm text-dark-400">
              API Key: <code className="px-1.5 py-0.5 rounded bg-dark-800 text-dark-300">{provider.api_key_masked}</code>
            </p>
          )}
          <ul className="space-y-2">
            {provider.models.map((model) => (
              <li
                key={model.full_id}
                data-primary={model.is_primary}
                className={`flex items-center justify-between gap-3 p-3 rounded-lg border ${
                  model.is_primary ? "border-brand-500/50 bg-brand-500/10" : "border-dark-700 bg-dark-800/50"
                }`}
              >
                <span className="min-w-0">
                  <span className="flex items-center gap-1 text-sm text-white">
                    {model.name}
                    {model.is_primary && (
                      <span className="inline-flex items-center text-xs text-amber-400">
                        <Star className="w-3 h-3 fill-current" /> 主模型
                      </span>
                    )}
                  </span>
                  <span className="block text-xs text-dark-400 truncate">{model.full_id}</span>
                </span>
                {!model.is_primary && (
                  <button type="button" className="text-xs text-brand-400 hover:underline shrink-0" onClick={() => onSetPrimary(model)}>
                    设为主模型
                  </button>
                )}
              </li>
            ))}
          </ul>
        </div>
      )}

      <div className="px-4 pb-4">
        {confirming ? (
          <div className="p-3 rounded-lg border border-red-500/40 bg-red-500/10 space-y-2">
            <p className="text-sm text-red-300">{`⚠️ 确定要删除 Provider "${provider.name}" 吗？这将同时删除其下所有模型配置。`}</p>
            {deleteError && <p className="text-sm text-red-400">{deleteError}</p>}
            <div className="flex gap-2">
              <button
                type="button"
                disabled={deleting}
                onClick={() => void remove()}
                className="inline-flex items-center gap-2 px-3 py-1.5 rounded-lg bg-red-600 text-white text-sm hover:bg-red-500 disabled:opacity-50"
              >
                {deleting && <Spinner />}
                确认删除
              </button>
              <button
                type="button"
                className="btn-secondary text-sm"
                onClick={() => {
                  setConfirming(false);
                  setDeleteError(null);
                }}
              >
                取消
              </button>
            </div>
          </div>
        ) : (
          <div className="flex gap-2">
            <button type="button" className="btn-secondary text-sm" onClick={() => onEdit(provider)}>
              编辑 Provider
            </button>
            <button
              type="button"
              className="px-3 py-1.5 rounded-lg text-sm text-red-400 border border-red-500/40 hover:bg-red-500/10"
              onClick={() => setConfirming(true)}
            >
              删除 Provider
            </button>
          </div>
        )}
      </div>
    </div>
  );
}
