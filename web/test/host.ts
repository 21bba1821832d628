import { vi } from "vitest";
import type { CommandName } from "../lib/commands";
import type { OrvaneHost } from "../lib/host";

/** A command's answer: a value, or a function of the call's arguments. Throwing rejects. */
export type Answer = unknown | ((args: Record<string, unknown>) => unknown);

/** Answers by command; a misspelt command name fails to compile. */
export type Answers = Partial<Record<CommandName, Answer>>;

/**
 * Installs a stand-in for the window's host object. Commands answer from the
 * table; a thrown value (a string, as the host gives it) becomes the rejection.
 * Unknown commands reject so that an unexpected call is visible.
 */
export function installHost(answers: Answers) {
  const invoke = vi.fn(async (command: string, args: object) => {
    if (!(command in answers)) throw `unexpected command ${command}`;
    const answer = answers[command as CommandName];
    return typeof answer === "function" ? await answer(args as Record<string, unknown>) : answer;
  });
  const host: OrvaneHost = { invoke, openUrl: vi.fn(async () => {}) };
  window.__ORVANE_HOST__ = host;
  return {
    host,
    invoke,
    /** The commands called so far, in order. */
    calls: () => invoke.mock.calls.map(([command]) => command),
    callsOf: (command: CommandName) => invoke.mock.calls.filter(([name]) => name === command),
  };
}

/** A promise that the test settles by hand, for calls that must stay pending. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
