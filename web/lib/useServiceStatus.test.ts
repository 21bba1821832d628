import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { installHost } from "../test/host";
import { service } from "../test/records";
import { useServiceStatus } from "./useServiceStatus";

const settle = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));

describe("useServiceStatus", () => {
  it("polls at its interval, keeps the last state when a read fails, and its refresh rejects then", async () => {
    vi.useFakeTimers();
    let answer: unknown = service(true, 7);
    const { callsOf } = installHost({
      get_service_status: () => {
        if (typeof answer === "string") throw answer;
        return answer;
      },
    });
    const { result } = renderHook(() => useServiceStatus(5_000));
    await settle();
    expect(result.current).toMatchObject({ status: { running: true, pid: 7 }, loaded: true });
    await settle(4_999);
    expect(callsOf("get_service_status")).toHaveLength(1);
    answer = "wsl failed";
    await settle(1);
    expect(callsOf("get_service_status")).toHaveLength(2);
    expect(result.current.status?.pid).toBe(7);
    await expect(act(() => result.current.refresh())).rejects.toBe("wsl failed");
    answer = service(false);
    await act(() => result.current.refresh());
    expect(result.current.status?.running).toBe(false);
  });

  it("outside the host makes no call and counts as loaded", async () => {
    vi.useFakeTimers();
    const { result } = renderHook(() => useServiceStatus(5_000));
    await settle(10_000);
    expect(result.current).toMatchObject({ status: null, loaded: true });
  });
});
