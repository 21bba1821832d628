import "@testing-library/jest-dom/vitest";
import { cleanup, configure } from "@testing-library/react";
import { MotionGlobalConfig } from "motion/react";
import { afterEach, beforeEach, vi } from "vitest";

// On a busy machine (two cores, builds alongside) a render can take seconds: a wait ends on
// what it waits for, and the clock only bounds a real failure.
configure({ asyncUtilTimeout: 10_000 });

// Animations only add waiting to component tests.
MotionGlobalConfig.skipAnimations = true;

// The page loggers write to the console; tests that care spy on it themselves.
beforeEach(() => {
  for (const level of ["debug", "info", "warn", "log"] as const) vi.spyOn(console, level).mockImplementation(() => {});
});

afterEach(() => {
  cleanup();
  delete window.__ORVANE_HOST__;
  vi.useRealTimers();
});
