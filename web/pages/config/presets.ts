import type { ProviderPreset } from "../../lib/types";

/** The first catalogue preset whose id occurs anywhere in the provider's name ("anthropic-custom" → "anthropic"). */
export function presetOfProvider(name: string, presets: readonly ProviderPreset[]): ProviderPreset | null {
  return presets.find((preset) => name.includes(preset.id)) ?? null;
}

/**
 * An official preset's name with another address: the agent's built-in settings
 * for that name may take over, so the page warns before saving it.
 */
export function hasNameClash(name: string, baseUrl: string, presets: readonly ProviderPreset[]): boolean {
  return presets.some(
    (preset) => preset.id === name && preset.default_base_url !== null && preset.default_base_url !== baseUrl,
  );
}

/** "{preset id}-custom" while a clash stands and a preset is chosen. */
export function suggestedName(clash: boolean, preset: ProviderPreset | null): string | null {
  return clash && preset ? `${preset.id}-custom` : null;
}

/** The card's "自定义地址" badge: the matched preset's address was changed. */
export function hasCustomAddress(baseUrl: string, preset: ProviderPreset | null): boolean {
  return preset !== null && preset.default_base_url !== null && preset.default_base_url !== baseUrl;
}
