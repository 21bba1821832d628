import { call } from "./commands";
import type { EnvironmentStatus } from "./types";

// The start-up check's answer decides the first screen, so the script asks for it as it starts
// instead of after the first render and paint.
let early: Promise<EnvironmentStatus> | null = null;

/** Starts the environment check now; the next `environmentCheck()` answers with it. */
export function startEnvironmentCheck(): void {
  early = call("check_environment");
  // Read by `environmentCheck()`; a rejection is handled there.
  early.catch(() => {});
}

/** The check started by `startEnvironmentCheck()`, once; otherwise a new check. */
export function environmentCheck(): Promise<EnvironmentStatus> {
  const answer = early ?? call("check_environment");
  early = null;
  return answer;
}
