import type { EnvironmentStatus } from "./types";

// What the page assumes when opened in an ordinary browser: WSL present but
// nothing installed, so the setup wizard is shown.
export const STANDALONE_ENVIRONMENT: EnvironmentStatus = {
  wsl_installed: true,
  wsl_distro: null,
  python_installed: true,
  python_version: "3.11",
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
