import type { ProviderPreset } from "../../lib/types";

interface PresetGridProps {
  presets: readonly ProviderPreset[];
  onChoosePreset: (preset: ProviderPreset) => void;
  onChooseCustom: () => void;
}

export function PresetGrid({ presets, onChoosePreset, onChooseCustom }: PresetGridProps) {
  return (
    <div className="space-y-4">
      <h4 className="text-sm font-medium text-dark-300">官方 Provider</h4>
      <div className="grid grid-cols-2 gap-3">
        {presets.map((preset) => (
          <button
            key={preset.id}
            type="button"
            onClick={() => onChoosePreset(preset)}
            className="flex items-center gap-3 p-3 rounded-lg border border-dark-600 bg-dark-700/50 text-left transition-colors hover:border-brand-500 hover:bg-dark-700"
          >
            <span className="text-2xl">{preset.icon}</span>
            <span className="min-w-0">
              <span className="block text-white font-medium truncate">{preset.name}</span>
              <span className="block text-xs text-dark-400">{preset.suggested_models.length} 个模型</span>
            </span>
          </button>
        ))}
      </div>
      <button
        type="button"
        onClick={onChooseCustom}
        className="w-full p-3 rounded-lg border border-dashed border-dark-500 text-dark-300 transition-colors hover:border-brand-500 hover:text-white"
      >
        自定义 Provider (兼容 OpenAI/Anthropic API)
      </button>
    </div>
  );
}
