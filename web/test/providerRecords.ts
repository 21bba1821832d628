import type { AiConfigOverview, ConfiguredModel, ConfiguredProvider, ProviderPreset, SuggestedModel } from "../lib/types";

const model = (id: string, name: string, recommended: boolean, context_window = 200000, max_tokens = 8192): SuggestedModel => ({
  id,
  name,
  description: `${name} 说明`,
  context_window,
  max_tokens,
  recommended,
});

export const ANTHROPIC: ProviderPreset = {
  id: "anthropic",
  name: "Anthropic Claude",
  icon: "🟣",
  default_base_url: "https://api.anthropic.com",
  api_type: "anthropic-messages",
  suggested_models: [
    model("claude-opus-4-5-20251101", "Claude Opus 4.5", true),
    model("claude-sonnet-4-5-20250929", "Claude Sonnet 4.5", false),
  ],
  requires_api_key: true,
  docs_url: "https://docs.anthropic.com/en/docs/about-claude/models",
};

export const OPENAI: ProviderPreset = {
  id: "openai",
  name: "OpenAI",
  icon: "🟢",
  default_base_url: "https://api.openai.com/v1",
  api_type: "openai-completions",
  suggested_models: [model("gpt-4o", "GPT-4o", true, 128000, 4096), model("gpt-4o-mini", "GPT-4o Mini", false, 128000, 4096)],
  requires_api_key: true,
  docs_url: "https://platform.openai.com/docs/models",
};

export const OPENROUTER: ProviderPreset = {
  id: "openrouter",
  name: "OpenRouter",
  icon: "🔄",
  default_base_url: "https://openrouter.ai/api/v1",
  api_type: "openai-completions",
  suggested_models: [model("anthropic/claude-opus-4-5", "Claude Opus 4.5", true)],
  requires_api_key: true,
  docs_url: "https://openrouter.ai/docs/models",
};

export const OLLAMA: ProviderPreset = {
  id: "ollama",
  name: "Ollama (本地)",
  icon: "🟠",
  default_base_url: "http://127.0.0.1:11434",
  api_type: "openai-completions",
  suggested_models: [model("llama3", "Llama 3", true, 8192, 4096)],
  requires_api_key: false,
  docs_url: null,
};

/** Not in the real catalogue: a preset with two recommended models and one with none. */
export const TWO_RECOMMENDED: ProviderPreset = {
  ...OPENAI,
  id: "duo",
  name: "Duo",
  suggested_models: [model("a", "A", true), model("b", "B", false), model("c", "C", true)],
};
export const NONE_RECOMMENDED: ProviderPreset = {
  ...OPENAI,
  id: "plain",
  name: "Plain",
  suggested_models: [model("first", "First", false), model("second", "Second", false)],
};

export const CATALOGUE: ProviderPreset[] = [ANTHROPIC, OPENAI, OPENROUTER, OLLAMA];

export function configuredModel(provider: string, id: string, fields: Partial<ConfiguredModel> = {}): ConfiguredModel {
  return {
    id,
    name: id,
    full_id: `${provider}/${id}`,
    api_type: "openai-completions",
    context_window: null,
    max_tokens: null,
    is_primary: false,
    ...fields,
  };
}

export function configuredProvider(name: string, fields: Partial<ConfiguredProvider> = {}): ConfiguredProvider {
  return {
    name,
    base_url: "https://example.org/v1",
    api_key_masked: null,
    has_api_key: false,
    models: [],
    ...fields,
  };
}

export function overview(providers: ConfiguredProvider[], primary: string | null = null): AiConfigOverview {
  const models = providers.flatMap((provider) => provider.models.map((m) => ({ ...m, is_primary: m.full_id === primary })));
  return {
    primary_model: primary,
    configured_providers: providers.map((provider) => ({
      ...provider,
      models: models.filter((m) => m.full_id.startsWith(`${provider.name}/`)),
    })),
    available_models: models.map((m) => m.full_id).sort(),
  };
}
