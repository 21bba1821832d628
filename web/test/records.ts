import type { EnvironmentStatus, InstallResult, ServiceStatus, UpdateInfo } from "../lib/types";

const NOTHING: EnvironmentStatus = {
  wsl_installed: false,
  wsl_distro: null,
  python_installed: false,
  python_version: null,
  orvane_installed: false,
  orvane_version: null,
  openai_sdk_version: null,
  config_dir_exists: false,
  model_configured: false,
  api_key_configured: false,
  ai_configured: false,
  ready: false,
  os: "windows",
};

/** Environment records along the road from a bare machine to a ready one. */
export const ENV = {
  noWsl: NOTHING,
  noDistro: { ...NOTHING, wsl_installed: true },
  fresh: { ...NOTHING, wsl_installed: true, wsl_distro: "Ubuntu", python_installed: true, python_version: "3.12.3" },
  ready: {
    ...NOTHING,
    wsl_installed: true,
    wsl_distro: "Ubuntu",
    python_installed: true,
    python_version: "3.12.3",
    orvane_installed: true,
    orvane_version: "v0.4.2",
    openai_sdk_version: "1.54.0",
    config_dir_exists: true,
    model_configured: true,
    api_key_configured: false,
    ready: true,
  },
} satisfies Record<string, EnvironmentStatus>;

export const ok = (message: string): InstallResult => ({ success: true, message, error: null });
export const failed = (message: string, error: string | null = null): InstallResult => ({
  success: false,
  message,
  error,
});

export const service = (running: boolean, pid: number | null = null): ServiceStatus => ({
  running,
  pid,
  port: 8642,
  uptime_seconds: null,
  memory_mb: null,
  cpu_percent: null,
});

export const update = (current: string | null, latest: string | null, available = latest !== null): UpdateInfo => ({
  update_available: available,
  current_version: current,
  latest_version: latest,
  error: null,
});
