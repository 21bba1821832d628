import { Check, Plus } from "lucide-react";
import type { ProviderPreset } from "../../lib/types";
import { customModelIds } from "./modelEntries";

interface ModelPickerProps {
  preset: ProviderPreset | null;
  chosen: readonly string[];
  customModel: string;
  onToggle: (id: string) => void;
  onRemove: (id: string) => void;
  onCustomModelChange: (text: string) => void;
  onAddCustom: () => void;
}

export function ModelPicker({ preset, chosen, customModel, onToggle, onRemove, onCustomModelChange, onAddCustom }: ModelPickerProps) {
  const chips = customModelIds(chosen, preset);
  return (
    <div className="space-y-2">
      <p className="text-sm text-dark-300">
        选择模型 <span className="text-dark-400">(已选 {chosen.length} 个)</span>
      </p>

      {preset && (
        <div className="space-y-2">
          {preset.suggested_models.map((model) => {
            const selected = chosen.includes(model.id);
            return (
              <button
                key={model.id}
                type="button"
                aria-pressed={selected}
                onClick={() => onToggle(model.id)}
                className={`w-full flex items-center justify-between gap-3 p-3 rounded-lg border text-left transition-colors ${
                  selected ? "border-brand-500 bg-brand-500/10" : "border-dark-600 bg-dark-700/50 hover:border-dark-500"
                }`}
              >
                <span className="min-w-0">
                  <span className="flex items-center gap-2 text-white text-sm">
                    {model.name}
                    {model.recommended && (
                      <span className="px-1.5 py-0.5 rounded text-xs bg-green-500/20 text-green-400">推荐</span>
                    )}
                  </span>
                  {model.description && <span className="block text-xs text-dark-400">{model.description}</span>}
                </span>
                {selected && <Check data-testid="model-chosen" className="w-4 h-4 text-brand-400 shrink-0" />}
              </button>
            );
          })}
        </div>
      )}

      <div className="flex gap-2">
        <input
          type="text"
          value={customModel}
          placeholder="输入自定义模型 ID"
          onChange={(event) => onCustomModelChange(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              onAddCustom();
            }
          }}
          className="flex-1 px-3 py-2 rounded-lg bg-dark-900 border border-dark-600 text-white text-sm focus:outline-none focus:border-brand-500"
        />
        <button type="button" className="btn-secondary" aria-label="添加模型" disabled={customModel === ""} onClick={onAddCustom}>
          <Plus className="w-4 h-4" />
        </button>
      </div>

      {chips.length > 0 && (
        <div className="flex flex-wrap gap-2">
          {chips.map((id) => (
            <span key={id} className="inline-flex items-center gap-1 px-2 py-1 rounded-full bg-dark-700 text-sm text-dark-300">
              {id}
              <button type="button" aria-label={`移除 ${id}`} className="text-dark-400 hover:text-white" onClick={() => onRemove(id)}>
                ✕
              </button>
            </span>
          ))}
        </div>
      )}
    </div>
  );
}
