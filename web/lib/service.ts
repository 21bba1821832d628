import type { CommandName } from "./commands";

export type ServiceAction = "start" | "stop" | "restart";

export const SERVICE_ACTION_COMMANDS = {
  start: "start_service",
  stop: "stop_service",
  restart: "restart_service",
} as const satisfies Record<ServiceAction, CommandName>;

/** How often the sidebar and the dashboard poll the gateway's state (the chat page polls its own). */
export const SERVICE_POLL_MS = 30_000;

/** Start needs a stopped gateway, stop a running one; restart always applies. */
export function isServiceActionDisabled(action: ServiceAction, running: boolean, busy: boolean): boolean {
  if (busy) return true;
  if (action === "start") return running;
  if (action === "stop") return !running;
  return false;
}
