import type { ConfiguredProvider, ProviderPreset, SaveProviderArgs } from "../../lib/types";
import { modelEntries, preselectedModelIds } from "./modelEntries";
import { hasNameClash, presetOfProvider, suggestedName } from "./presets";

export const API_TYPES = [
  { value: "openai-completions", label: "OpenAI 兼容 (openai-completions)" },
  { value: "anthropic-messages", label: "Anthropic 兼容 (anthropic-messages)" },
] as const;

const DEFAULT_API_TYPE = "openai-completions";

export const MISSING_FIELDS_ERROR = "请填写完整的 Provider 信息和至少选择一个模型";

export type DialogStep = "select" | "configure";

export interface DialogState {
  step: DialogStep;
  preset: ProviderPreset | null;
  name: string;
  baseUrl: string;
  apiKey: string;
  apiType: string;
  showKey: boolean;
  modelIds: string[];
  customModel: string;
  saving: boolean;
  error: string | null;
  warning: boolean;
}

const BLANK: DialogState = {
  step: "select",
  preset: null,
  name: "",
  baseUrl: "",
  apiKey: "",
  apiType: DEFAULT_API_TYPE,
  showKey: false,
  modelIds: [],
  customModel: "",
  saving: false,
  error: null,
  warning: false,
};

/** Adding starts at the catalogue; editing starts filled in, at the form. */
export function initialDialogState(editing: ConfiguredProvider | null, presets: readonly ProviderPreset[]): DialogState {
  if (!editing) return BLANK;
  return {
    ...BLANK,
    step: "configure",
    preset: presetOfProvider(editing.name, presets),
    name: editing.name,
    baseUrl: editing.base_url,
    apiType: editing.models[0]?.api_type ?? DEFAULT_API_TYPE,
    modelIds: editing.models.map((model) => model.id),
  };
}

export function choosePreset(state: DialogState, preset: ProviderPreset): DialogState {
  return {
    ...state,
    step: "configure",
    preset,
    name: preset.id,
    baseUrl: preset.default_base_url ?? "",
    apiType: preset.api_type,
    modelIds: preselectedModelIds(preset),
    error: null,
    warning: false,
  };
}

export function chooseCustom(state: DialogState): DialogState {
  return {
    ...state,
    step: "configure",
    preset: null,
    name: "",
    baseUrl: "",
    apiType: DEFAULT_API_TYPE,
    modelIds: [],
    error: null,
    warning: false,
  };
}

export function toggleModel(state: DialogState, id: string): DialogState {
  const modelIds = state.modelIds.includes(id) ? state.modelIds.filter((chosen) => chosen !== id) : [...state.modelIds, id];
  return { ...state, modelIds, error: null };
}

export function removeModel(state: DialogState, id: string): DialogState {
  return { ...state, modelIds: state.modelIds.filter((chosen) => chosen !== id), error: null };
}

/** The typed id as it stands (not trimmed), unless it is empty or already chosen; the field is then emptied. */
export function addCustomModel(state: DialogState): DialogState {
  const id = state.customModel;
  if (id === "" || state.modelIds.includes(id)) return state;
  return { ...state, modelIds: [...state.modelIds, id], customModel: "", error: null };
}

export function nameClash(state: DialogState, presets: readonly ProviderPreset[]): boolean {
  return hasNameClash(state.name, state.baseUrl, presets);
}

export function suggestionOf(state: DialogState, presets: readonly ProviderPreset[]): string | null {
  return suggestedName(nameClash(state, presets), state.preset);
}

/** Takes the suggested name when there is one; the override warning stays as it is. */
export function applySuggestedName(state: DialogState, presets: readonly ProviderPreset[]): DialogState {
  const suggestion = suggestionOf(state, presets);
  return suggestion === null ? state : { ...state, name: suggestion, error: null };
}

export function canSave(state: DialogState): boolean {
  return !state.saving && state.name !== "" && state.baseUrl !== "" && state.modelIds.length > 0;
}

export type SavePlan =
  | { kind: "invalid"; error: string }
  | { kind: "confirm" }
  | { kind: "save"; args: SaveProviderArgs };

/** What a press of save leads to: an error, the override warning, or the call's arguments. */
export function planSave(
  state: DialogState,
  presets: readonly ProviderPreset[],
  editing: ConfiguredProvider | null,
  confirmed: boolean,
): SavePlan {
  if (state.name === "" || state.baseUrl === "" || state.modelIds.length === 0) {
    return { kind: "invalid", error: MISSING_FIELDS_ERROR };
  }
  if (nameClash(state, presets) && !confirmed) return { kind: "confirm" };
  return {
    kind: "save",
    args: {
      providerName: state.name,
      baseUrl: state.baseUrl,
      apiKey: state.apiKey === "" ? null : state.apiKey,
      apiType: state.apiType,
      models: modelEntries(state.modelIds, state.apiType, state.preset, editing),
    },
  };
}
