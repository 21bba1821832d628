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
