// Records as the back end answers them (snake_case keys, null for absent values).

export interface EnvironmentStatus {
  wsl_installed: boolean;
  wsl_distro: string | null;
  python_installed: boolean;
  python_version: string | null;
  orvane_installed: boolean;
  orvane_version: string | null;
  openai_sdk_version: string | null;
  config_dir_exists: boolean;
  model_configured: boolean;
  api_key_configured: boolean;
  ai_configured: boolean;
  ready: boolean;
  os: string;
}

export interface InstallResult {
  success: boolean;
  message: string;
  error: string | null;
}

export interface UpdateInfo {
  update_available: boolean;
  current_version: string | null;
  latest_version: string | null;
  error: string | null;
}

export interface ServiceStatus {
  running: boolean;
  pid: number | null;
  port: number;
  uptime_seconds: number | null;
  memory_mb: number | null;
  cpu_percent: number | null;
}

// AI providers: the official catalogue, the provider store's overview and the connection test.

export interface SuggestedModel {
  id: string;
  name: string;
  description: string | null;
  context_window: number | null;
  max_tokens: number | null;
  recommended: boolean;
}

export interface ProviderPreset {
  id: string;
  name: string;
  icon: string;
  default_base_url: string | null;
  api_type: string;
  suggested_models: SuggestedModel[];
  requires_api_key: boolean;
  docs_url: string | null;
}

export interface ConfiguredModel {
  id: string;
  name: string;
  full_id: string;
  api_type: string | null;
  context_window: number | null;
  max_tokens: number | null;
  is_primary: boolean;
}

export interface ConfiguredProvider {
  name: string;
  base_url: string;
  api_key_masked: string | null;
  has_api_key: boolean;
  models: ConfiguredModel[];
}

export interface AiConfigOverview {
  primary_model: string | null;
  configured_providers: ConfiguredProvider[];
  available_models: string[];
}

export interface ModelCostConfig {
  input: number;
  output: number;
  cache_read: number;
  cache_write: number;
}

/** One model of a provider as the page sends it to `save_provider`. */
export interface ModelConfigInput {
  id: string;
  name: string;
  api: string;
  input: string[];
  context_window: number;
  max_tokens: number;
  reasoning: boolean;
  cost: ModelCostConfig | null;
}

/** The arguments of `save_provider`. */
export interface SaveProviderArgs {
  providerName: string;
  baseUrl: string;
  /** Null keeps the key already stored under this name. */
  apiKey: string | null;
  apiType: string;
  models: ModelConfigInput[];
}

export interface AiTestResult {
  success: boolean;
  provider: string;
  model: string;
  response: string | null;
  error: string | null;
  latency_ms: number | null;
}

// Messaging platforms: one platform's settings and its readiness check.

export interface ChannelConfig {
  platform: string;
  bot_token?: string | null;
  api_key?: string | null;
  api_secret?: string | null;
  app_id?: string | null;
  home_channel?: string | null;
  base_url?: string | null;
  allowed_users?: string | null;
  additional_config?: Record<string, unknown> | null;
}

export interface ChannelTestResult {
  success: boolean;
  platform: string;
  message: string;
  latency_ms: number | null;
}

// Skills: the records inside the skills commands' JSON texts (only the keys the page reads).

export interface InstalledSkillEntry {
  name: string;
  description: string;
  version: string;
  source: string;
}

export interface BrowseSkillEntry {
  name: string;
  description: string;
  source: string;
  trust: string;
  installed: boolean;
}

export interface SkillSearchEntry {
  name: string;
  description: string;
  source: string;
  installed: boolean;
}

export interface SkillDetail {
  source: string;
  author: string | null;
  version: string | null;
  license: string | null;
  description: string;
  content: string;
}
