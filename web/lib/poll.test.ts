import { describe, expect, it, vi } from "vitest";
import { deferred } from "../test/host";
import { startPoll } from "./poll";

describe("startPoll", () => {
  it("asks at once, and while a call has not answered every due tick is skipped", async () => {
    vi.useFakeTimers();
    const never = vi.fn(() => new Promise<void>(() => {}));
    const stop = startPoll(never, 1_000);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(never).toHaveBeenCalledTimes(1);
    stop();
  });

  it.each([
    ["answered", (call: ReturnType<typeof deferred<void>>) => call.resolve()],
    ["failed", (call: ReturnType<typeof deferred<void>>) => call.reject("wsl failed")],
  ])("asks again at the first tick after the call %s, and no more once stopped", async (_, settle) => {
    vi.useFakeTimers();
    const calls: Array<ReturnType<typeof deferred<void>>> = [];
    const ask = vi.fn(() => {
      const call = deferred<void>();
      calls.push(call);
      return call.promise;
    });
    const stop = startPoll(ask, 1_000);
    await vi.advanceTimersByTimeAsync(2_500);
    settle(calls[0]);
    await vi.advanceTimersByTimeAsync(499);
    expect(ask).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(ask).toHaveBeenCalledTimes(2);

    calls[1].resolve();
    stop();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(ask).toHaveBeenCalledTimes(2);
  });

  it("keeps ticking when a tick makes no call", async () => {
    vi.useFakeTimers();
    const ask = vi.fn(() => null);
    const stop = startPoll(ask, 1_000);
    await vi.advanceTimersByTimeAsync(3_000);
    expect(ask).toHaveBeenCalledTimes(4);
    stop();
  });
});
