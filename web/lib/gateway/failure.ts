export const CONNECTION_FAILED = "Orvane Gateway 连接失败，请确保服务正在运行";
export const INVALID_KEY = "API Key 无效或已过期，请前往 AI 配置页面检查";

export function unsupportedModelText(model: string): string {
  return `模型 "${model}" 不支持，请前往 AI 配置页面更换模型`;
}

export function isNoConnection(message: string): boolean {
  return message.includes("Failed to fetch") || message.includes("ERR_CONNECTION_REFUSED");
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
