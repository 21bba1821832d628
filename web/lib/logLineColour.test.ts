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
    ["DEBUG is grey without the debug rule", "grey"],
    ["plain line", "grey"],
    ["", "grey"],
  ])("%j is %s", (line, colour) => {
    expect(logLineColour(line)).toBe(colour);
  });

  it.each([
    ["DEBUG request body", "blue"],
    ["Debug: tick", "blue"],
    ["debugger attached", "blue"],
    ["DEBUG then ERROR", "red"],
    ["debug WARN", "yellow"],
    ["INFO debug", "green"],
    ["dEbug is not matched", "grey"],
    ["plain line", "grey"],
  ])("with the debug rule %j is %s", (line, colour) => {
    expect(logLineColour(line, { debug: true })).toBe(colour);
  });
});
