import { currentHost } from "./host";

// Outside the application there is no back end; callers that skip the host
// guard (the setup wizard) get this as the rejection text.
export const NO_HOST_ERROR = "未连接到 Orvane Manager 后端";

export function invoke<T>(command: string, args: object = {}): Promise<T> {
  const host = currentHost();
  if (!host) return Promise.reject(NO_HOST_ERROR);
  return host.invoke(command, args) as Promise<T>;
}

export function openUrl(url: string): Promise<void> {
  const host = currentHost();
  if (!host) return Promise.reject(NO_HOST_ERROR);
  return host.openUrl(url);
}

/** The text of a rejection: the host rejects with plain strings. */
export function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  return String(error);
}
