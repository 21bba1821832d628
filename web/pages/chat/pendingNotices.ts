import { startPoll } from "../../lib/poll";
import { SLOW_REPLY_NOTICE, runningTasksNotice } from "./notices";

export const SLOW_NOTICE_MS = 15_000;
export const FIRST_TASK_POLL_MS = 20_000;
export const TASK_POLL_MS = 5_000;

export interface PendingNoticeHooks {
  /** Replaces the pending reply's text. */
  show: (text: string) => void;
  /** The agent's running tasks, one text per task; null when the call is skipped (no host). */
  runningTasks: () => Promise<string[]> | null;
}

/**
 * The notices of a slow reply: the 15-second notice, then the running tasks every
 * 5 seconds from 20 seconds on (none while the previous ask is pending). Returns the cancel;
 * an answer that arrives after it is dropped.
 */
export function startPendingNotices({ show, runningTasks }: PendingNoticeHooks): () => void {
  let cancelled = false;
  let stopPoll: (() => void) | undefined;

  const askTasks = () =>
    runningTasks()?.then(
      (tasks) => {
        if (!cancelled) show(runningTasksNotice(tasks));
      },
      (error) => console.error("[Chat] Failed to get running tasks:", error),
    );

  const notice = setTimeout(() => show(SLOW_REPLY_NOTICE), SLOW_NOTICE_MS);
  const firstPoll = setTimeout(() => {
    stopPoll = startPoll(askTasks, TASK_POLL_MS);
  }, FIRST_TASK_POLL_MS);

  return () => {
    cancelled = true;
    clearTimeout(notice);
    clearTimeout(firstPoll);
    stopPoll?.();
  };
}
