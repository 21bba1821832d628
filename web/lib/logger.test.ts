import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PageLogger } from "./logger";

const NOW = new Date("2026-03-04T05:06:07.089Z");

describe("PageLogger", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(NOW);
  });
  afterEach(() => vi.useRealTimers());

  it.each(["debug", "info", "warn", "error"] as const)("writes %s at the console level of that name", (level) => {
    const sink = vi.spyOn(console, level).mockImplementation(() => {});
    new PageLogger("Setup")[level]("检查系统环境...", { a: 1 }, 2);
    expect(sink).toHaveBeenCalledWith(`[2026-03-04T05:06:07.089Z] [Setup] [${level}]`, "检查系统环境...", { a: 1 }, 2);
  });

  it.each([
    ["action", "安装 WSL", undefined, ""],
    ["state", "view", { view: "install" }, { view: "install" }],
  ] as const)("writes %s with its name and data at the plain level", (level, name, data, shown) => {
    const sink = vi.spyOn(console, "log").mockImplementation(() => {});
    new PageLogger("App")[level](name, data);
    expect(sink).toHaveBeenCalledWith(`[2026-03-04T05:06:07.089Z] [App] [${level}]`, name, shown);
  });
});
