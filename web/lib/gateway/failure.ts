export const CONNECTION_FAILED = "Orvane Gateway 连接失败，请确保服务正在运行";
export const INVALID_KEY = "API Key 无效或已过期，请前往 AI 配置页面检查";

export function unsupportedModelText(model: string): string {
  return `模型 "${model}" 不支持，请前往 AI 配置页面更换模型`;
}

export function isNoConnection(message: string): boolean {
  return message.includes("Failed to fetch") || message.includes("ERR_CONNECTION_REFUSED");
}

function isAbort(error: unknown): boolean {
  return typeof error === "object" && error !== null && (error as { name?: unknown }).name === "AbortError";
}

/**
 * Whether a rejected fetch means the gateway could not be reached. Engines word it
 * differently (Chromium "Failed to fetch", WebKit "Load failed" or the network error's own
 * text, Node "fetch failed"), but all reject with a TypeError; an abort is not one.
 */
export function isConnectionFailure(error: unknown): boolean {
  if (isAbort(error)) return false;
  if (error instanceof TypeError) return true;
  const message = error instanceof Error ? error.message : typeof error === "string" ? error : "";
  return isNoConnection(message);
}

/** The text the page shows for the last failed attempt; the first rule that fits applies. */
export function failureText(message: string): string {
  if (isNoConnection(message)) return CONNECTION_FAILED;
  if (message.includes("model `") && message.includes("is not supported")) {
    const match = /model `([^`]*)`/.exec(message);
    return unsupportedModelText(match ? match[1] : "unknown");
  }
  if (message.includes("invalid_api_key") || message.includes("invalid access token")) return INVALID_KEY;
  return message;
}
