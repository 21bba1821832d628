/**
 * Calls `ask` at once and then every `intervalMs` until the returned stop is called. A tick that
 * comes due while the previous call has not answered is skipped, so a call that never answers
 * holds one call of the back end, not one more at every tick. `ask` gives the call's promise
 * (settled either way; its own handlers deal with the outcome), or nothing when it made none.
 */
export function startPoll(ask: () => Promise<unknown> | null | undefined, intervalMs: number): () => void {
  let pending = false;
  const tick = () => {
    if (pending) return;
    const call = ask();
    if (!call) return;
    pending = true;
    const answered = () => {
      pending = false;
    };
    call.then(answered, answered);
  };
  tick();
  const timer = setInterval(tick, intervalMs);
  return () => clearInterval(timer);
}
