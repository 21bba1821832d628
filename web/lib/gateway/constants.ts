const DEFAULT_GATEWAY_TOKEN = "quilvo-drape-5813";

function buildSetting(value: string | undefined, fallback: string): string {
  return value && value.trim() !== "" ? value.trim() : fallback;
}

export const GATEWAY_PORT = 8642;
export const PROBE_PATH = "/v1/models";
export const EXCHANGE_PATH = "/v1/responses";
export const MODEL_NAME = "orvane-agent";
/** One value for the probe and the exchange; a build setting so a test build can point elsewhere. */
export const GATEWAY_TOKEN = buildSetting(import.meta.env.VITE_ORVANE_GATEWAY_TOKEN, DEFAULT_GATEWAY_TOKEN);
export const PROBE_TIMEOUT_MS = 3000;
export const ATTEMPTS_PER_MESSAGE = 3;
export const RETRY_PAUSE_MS = 3000;

/** The gateway answers here when WSL shares the Windows loopback interface. */
export const LOOPBACK_HOST = "localhost";

export function gatewayUrl(host: string, path: string, port: number = GATEWAY_PORT): string {
  return `http://${host}:${port}${path}`;
}
