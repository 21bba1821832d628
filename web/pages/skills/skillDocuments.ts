import type { SkillDetail } from "../../lib/types";

// The skills commands answer a JSON document inside a text; the page parses it itself.
// Text that is not JSON throws, which the caller counts as a failed load.

function parseDocument(text: unknown): unknown {
  return JSON.parse(text as string);
}

/** The array under `key`; a missing array counts as empty. */
export function documentArray<T>(text: unknown, key: "skills" | "results"): T[] {
  const document = parseDocument(text);
  if (document === null || typeof document !== "object") return [];
  const value = (document as Record<string, unknown>)[key];
  return Array.isArray(value) ? (value as T[]) : [];
}

export function parseSkillDetail(text: unknown): SkillDetail {
  const document = parseDocument(text);
  if (document === null || typeof document !== "object" || Array.isArray(document)) {
    throw new TypeError(`not a skill detail: ${String(text)}`);
  }
  return document as SkillDetail;
}
