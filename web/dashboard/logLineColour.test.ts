import { describe, expect, it } from "vitest";
import { logLineColour } from "./logLineColour";

describe("log line colour", () => {
  it.each([
    ["2026-01-01 ERROR gateway crashed", "red"],
    ["Error: connection refused", "red"],
    ["an error and a warning and info", "red"],
    ["WARN slow answer", "yellow"],
    ["Warn: retry", "yellow"],
    ["warning: INFO follows", "yellow"],
    ["INFO listening on 8642", "green"],
    ["Info: ready", "green"],
    ["information", "green"],
    ["eRRor is not matched", "grey"],
    ["plain line", "grey"],
    ["", "grey"],
  ])("%j is %s", (line, colour) => {
    expect(logLineColour(line)).toBe(colour);
  });
});
