import type { ConfiguredProvider, ModelConfigInput, ProviderPreset } from "../../lib/types";

const DEFAULT_CONTEXT_WINDOW = 200000;
const DEFAULT_MAX_TOKENS = 8192;

/** The preset's recommended models in catalogue order, or its first model when none is recommended. */
export function preselectedModelIds(preset: ProviderPreset): string[] {
  const recommended = preset.suggested_models.filter((model) => model.recommended).map((model) => model.id);
  if (recommended.length > 0) return recommended;
  const first = preset.suggested_models[0];
  return first ? [first.id] : [];
}

/** Chosen ids that are not among the preset's suggestions: shown as removable chips. */
export function customModelIds(chosen: readonly string[], preset: ProviderPreset | null): string[] {
  const suggested = new Set(preset?.suggested_models.map((model) => model.id) ?? []);
  return chosen.filter((id) => !suggested.has(id));
}

/**
 * The model entry sent for one chosen id. Name, context window and token limit
 * come from the preset's suggestion, else from the provider being edited, else
 * a default; an absent, empty or zero value falls through to the next source.
 */
export function modelEntry(
  id: string,
  apiType: string,
  preset: ProviderPreset | null,
  editing: ConfiguredProvider | null,
): ModelConfigInput {
  const suggested = preset?.suggested_models.find((model) => model.id === id);
  const existing = editing?.models.find((model) => model.id === id);
  return {
    id,
    name: suggested?.name || existing?.name || id,
    api: apiType,
    input: ["text", "image"],
    context_window: suggested?.context_window || existing?.context_window || DEFAULT_CONTEXT_WINDOW,
    max_tokens: suggested?.max_tokens || existing?.max_tokens || DEFAULT_MAX_TOKENS,
    reasoning: false,
    cost: null,
  };
}

export function modelEntries(
  ids: readonly string[],
  apiType: string,
  preset: ProviderPreset | null,
  editing: ConfiguredProvider | null,
): ModelConfigInput[] {
  return ids.map((id) => modelEntry(id, apiType, preset, editing));
}
