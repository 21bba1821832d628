import { useState } from "react";
import { createPortal } from "react-dom";
import { Spinner } from "../../components/Spinner";
import { call } from "../../lib/commands";
import { errorText } from "../../lib/ipc";
import { appLogger } from "../../lib/logger";
import type { ConfiguredProvider, ProviderPreset } from "../../lib/types";
import { ConfigureForm } from "./ConfigureForm";
import {
  addCustomModel,
  applySuggestedName,
  canSave,
  chooseCustom,
  choosePreset,
  initialDialogState,
  nameClash,
  planSave,
  removeModel,
  suggestionOf,
  toggleModel,
  type DialogState,
} from "./dialogState";
import { OverrideWarning } from "./OverrideWarning";
import { PresetGrid } from "./PresetGrid";

interface ProviderDialogProps {
  officialProviders: readonly ProviderPreset[];
  editingProvider: ConfiguredProvider | null;
  onClose: () => void;
  onSaved: () => void;
}

function titleOf(state: DialogState, editing: ConfiguredProvider | null): string {
  if (editing) return `编辑 Provider: ${editing.name}`;
  if (state.step === "select") return "添加 AI Provider";
  return `配置 ${state.preset?.name ?? "自定义 Provider"}`;
}

export function ProviderDialog({ officialProviders: presets, editingProvider: editing, onClose, onSaved }: ProviderDialogProps) {
  const [state, setState] = useState<DialogState>(() => initialDialogState(editing, presets));
  const update = (change: (current: DialogState) => DialogState) => setState(change);
  const patch = (fields: Partial<DialogState>) => update((current) => ({ ...current, ...fields }));

  const clash = nameClash(state, presets);
  const suggestion = suggestionOf(state, presets);

  const save = async (confirmed: boolean) => {
    const plan = planSave(state, presets, editing, confirmed);
    if (plan.kind === "invalid") return patch({ error: plan.error });
    if (plan.kind === "confirm") return patch({ error: null, warning: true });
    patch({ error: null, saving: true, warning: false });
    try {
      await call("save_provider", plan.args);
      appLogger.info(`✓ Provider ${plan.args.providerName} ${editing ? "已更新" : "已保存"}`);
      onSaved();
      onClose();
    } catch (error) {
      appLogger.error("保存 Provider 失败", error);
      patch({ error: `保存失败: ${errorText(error)}` });
    } finally {
      patch({ saving: false });
    }
  };

  const configuring = state.step === "configure";

  // On the document's body: the page lays its sections out with margins between them, and a
  // fixed backdrop among them takes its margin and leaves a strip of the window undimmed.
  return createPortal(
    <div
      data-testid="dialog-backdrop"
      className="fixed inset-0 z-50 flex items-center justify-center bg-black/60 p-4"
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div role="dialog" aria-modal="true" aria-label={titleOf(state, editing)} className="w-full max-w-2xl max-h-[90vh] flex flex-col rounded-xl border border-dark-700 bg-dark-800 shadow-2xl">
        <div className="flex items-center justify-between px-6 py-4 border-b border-dark-700">
          <h3 className="text-lg font-semibold text-white">{titleOf(state, editing)}</h3>
          <button type="button" className="btn-icon" aria-label="关闭" onClick={onClose}>
            ✕
          </button>
        </div>

        <div className="flex-1 overflow-y-auto px-6 py-4 space-y-4">
          {configuring ? (
            <>
              <ConfigureForm
                state={state}
                editing={editing}
                clash={clash}
                suggestion={suggestion}
                onChange={patch}
                onUseSuggestion={() => update((current) => applySuggestedName(current, presets))}
                onToggleModel={(id) => update((current) => toggleModel(current, id))}
                onRemoveModel={(id) => update((current) => removeModel(current, id))}
                onAddCustomModel={() => update(addCustomModel)}
              />
              {state.error && (
                <div role="alert" className="p-3 rounded-lg border border-red-500/40 bg-red-500/10 text-sm text-red-400">
                  {state.error}
                </div>
              )}
              {state.warning && (
                <OverrideWarning
                  name={state.name}
                  suggestion={suggestion}
                  onUseSuggestion={editing ? undefined : () => update((current) => applySuggestedName(current, presets))}
                  onSaveAnyway={() => void save(true)}
                  onCancel={() => patch({ warning: false })}
                />
              )}
            </>
          ) : (
            <PresetGrid
              presets={presets}
              onChoosePreset={(preset) => update((current) => choosePreset(current, preset))}
              onChooseCustom={() => update(chooseCustom)}
            />
          )}
        </div>

        <div className="flex justify-end gap-2 px-6 py-4 border-t border-dark-700">
          {configuring && !editing && (
            <button type="button" className="btn-secondary mr-auto" onClick={() => patch({ step: "select" })}>
              返回
            </button>
          )}
          <button type="button" className="btn-secondary" onClick={onClose}>
            取消
          </button>
          {configuring && !state.warning && (
            <button type="button" className="btn-primary disabled:opacity-50" disabled={!canSave(state)} onClick={() => void save(false)}>
              {state.saving && <Spinner />}
              {editing ? "更新" : "保存"}
            </button>
          )}
        </div>
      </div>
    </div>,
    document.body,
  );
}
