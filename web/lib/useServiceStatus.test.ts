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

  it("gives every view each answer: one view's poll shows in the others at once", async () => {
    vi.useFakeTimers();
    let answer = service(true, 7);
    const { callsOf } = installHost({ get_service_status: () => answer });
    const sidebar = renderHook(() => useServiceStatus(30_000));
    const chat = renderHook(() => useServiceStatus(10_000));
    await settle();
    expect(sidebar.result.current.status?.running).toBe(true);

    // The gateway died: the chat's poll finds it first, and the sidebar shows it with it.
    answer = service(false);
    await settle(10_000);
    expect(callsOf("get_service_status")).toHaveLength(3);
    expect(chat.result.current.status?.running).toBe(false);
    expect(sidebar.result.current.status?.running).toBe(false);

    // Once no view shows it, the state is forgotten: a view shown later starts without one.
    sidebar.unmount();
    chat.unmount();
    answer = service(true, 8);
    const later = renderHook(() => useServiceStatus(30_000));
    expect(later.result.current).toMatchObject({ status: null, loaded: false });
    await settle();
    expect(later.result.current.status?.pid).toBe(8);
  });

  it("outside the host makes no call and counts as loaded", async () => {
    vi.useFakeTimers();
    const { result } = renderHook(() => useServiceStatus(5_000));
    await settle(10_000);
    expect(result.current).toMatchObject({ status: null, loaded: true });
  });
});
