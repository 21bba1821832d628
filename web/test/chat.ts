import "fake-indexeddb/auto";
import { IDBFactory } from "fake-indexeddb";
import { act } from "@testing-library/react";
import { vi } from "vitest";
import { ChatStore } from "../lib/chat/ChatStore";
import type { ResolvedHost } from "../lib/gateway/GatewayClient";
import type { Attachment, ExchangeCallbacks } from "../lib/gateway/types";
import type { ChatControllerDeps } from "../pages/chat/ChatController";

export interface ScriptedExchange {
  host: string;
  text: string;
  attachments: Attachment[] | undefined;
  previousResponseId: string | undefined;
  callbacks: ExchangeCallbacks;
  /** Answers with these parts and id, as the client does for a completed answer. */
  reply(parts: string[], responseId: string): void;
  fail(message: string): void;
}

/**
 * A gateway client whose exchanges stay open until the test answers them, for tests that
 * drive the page's clock; the client itself is tested against an HTTP server.
 */
export function scriptedClient(resolved: ResolvedHost = { host: "localhost" }) {
  const exchanges: ScriptedExchange[] = [];
  let finishCurrent: (() => void) | null = null;
  const client: ChatControllerDeps["client"] = {
    resolveGatewayHost: vi.fn(async () => resolved),
    streamResponse: vi.fn(
      (host, text, attachments, previousResponseId, callbacks) =>
        new Promise<void>((done) => {
          let ended = false;
          const end = () => {
            ended = true;
            done();
          };
          finishCurrent = end;
          exchanges.push({
            host,
            text,
            attachments: attachments ? [...attachments] : undefined,
            previousResponseId,
            callbacks,
            reply(parts, responseId) {
              if (ended) return;
              parts.forEach((part) => callbacks.onContent(part));
              callbacks.onComplete(responseId);
              end();
            },
            fail(message) {
              if (ended) return;
              callbacks.onError(message);
              end();
            },
          });
        }),
    ),
    abort: vi.fn(() => {
      finishCurrent?.();
      finishCurrent = null;
    }),
  };
  return { client, exchanges, last: () => exchanges[exchanges.length - 1] };
}

/** A chat store on a fresh, empty IndexedDB. */
export function freshStore(): ChatStore {
  globalThis.indexedDB = new IDBFactory();
  return new ChatStore();
}

/** The page's timers are fake; IndexedDB keeps its own real task queue. */
export function usePageClock(start = new Date(2024, 4, 6, 9, 30, 0)) {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "Date"] });
  vi.setSystemTime(start);
}

const realTick = () => new Promise<void>((resolve) => setImmediate(resolve));

/** Lets IndexedDB and promise chains run (the fake clock does not move). */
export async function flush(ticks = 50): Promise<void> {
  for (let i = 0; i < ticks; i++) await realTick();
}

/**
 * Waits, without moving the fake clock, until the check holds. The budget is real time
 * (performance.now is not faked), long enough for a lazily loaded module's first import.
 */
export async function until(check: () => boolean, what = "condition", budgetMs = 15_000): Promise<void> {
  const deadline = performance.now() + budgetMs;
  while (performance.now() < deadline) {
    if (check()) return;
    await realTick();
  }
  throw new Error(`timed out waiting for ${what}`);
}

/** Like `until` for what React shows: each round lets React commit before the check. */
export async function untilRendered(check: () => boolean, what = "the view", budgetMs = 15_000): Promise<void> {
  const deadline = performance.now() + budgetMs;
  while (performance.now() < deadline) {
    await act(() => flush(2));
    if (check()) return;
  }
  throw new Error(`timed out waiting for ${what}`);
}
