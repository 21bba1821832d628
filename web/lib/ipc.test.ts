import { describe, expect, it } from "vitest";
import { installHost } from "../test/host";
import { call } from "./commands";
import { isHosted } from "./host";
import { errorText, NO_HOST_ERROR, openUrl } from "./ipc";

describe("command call", () => {
  it("is not hosted without the host object, and calls then reject with a text", async () => {
    expect(isHosted()).toBe(false);
    await expect(call("check_environment")).rejects.toBe(NO_HOST_ERROR);
    await expect(openUrl("https://example.org")).rejects.toBe(NO_HOST_ERROR);
  });

  it("passes the command name and an empty argument object by default", async () => {
    const { invoke: hostInvoke } = installHost({ get_service_status: { running: false }, get_logs: ["a"] });
    expect(isHosted()).toBe(true);
    await expect(call("get_service_status")).resolves.toEqual({ running: false });
    await expect(call("get_logs", { lines: 50 })).resolves.toEqual(["a"]);
    expect(hostInvoke.mock.calls).toEqual([
      ["get_service_status", {}],
      ["get_logs", { lines: 50 }],
    ]);
  });

  it("rejects with the host's error text unchanged", async () => {
    installHost({
      stop_service: () => {
        throw "停止失败: unit not loaded";
      },
    });
    const error = await call("stop_service").catch((e: unknown) => e);
    expect(error).toBe("停止失败: unit not loaded");
    expect(errorText(error)).toBe("停止失败: unit not loaded");
  });

  it("does not compile a misspelt command, missing arguments or a wrong answer type", () => {
    const uncalled = () => {
      // @ts-expect-error: no such command
      void call("get_service_stats");
      // @ts-expect-error: get_logs needs its line count
      void call("get_logs");
      // @ts-expect-error: the status is a record, not a text
      const text: Promise<string> = call("get_service_status");
      return text;
    };
    expect(uncalled).toBeTypeOf("function");
  });

  it("hands links to the host", async () => {
    const { host } = installHost({});
    await openUrl("mailto:someone@example.org");
    expect(host.openUrl).toHaveBeenCalledWith("mailto:someone@example.org");
  });

  it.each([
    ["text", "boom", "boom"],
    ["Error", new Error("bad"), "bad"],
    ["other", 42, "42"],
  ])("turns a %s rejection into its text", (_kind, error, text) => {
    expect(errorText(error)).toBe(text);
  });
});
