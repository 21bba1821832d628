import type { GatewayResponse } from "./types";

export type AnswerVerdict =
  | { kind: "completed"; texts: string[]; responseId: string }
  | { kind: "error"; message: string };

// The answer comes from an outside program; a malformed list reads as empty.
function asList<T>(value: T[] | undefined): T[] {
  return Array.isArray(value) ? value : [];
}

/** What a 2xx answer means: its texts and id, or a final error that is not retried. */
export function readAnswer(answer: GatewayResponse): AnswerVerdict {
  if (answer.status === "completed" && answer.output) {
    const texts: string[] = [];
    for (const item of asList(answer.output)) {
      if (item?.type !== "message" || !item.content) continue;
      for (const part of asList(item.content)) {
        if (part?.type === "output_text" && part.text) texts.push(part.text);
      }
    }
    return { kind: "completed", texts, responseId: String(answer.id ?? "") };
  }
  if (answer.error) return { kind: "error", message: answer.error.message || "Unknown error" };
  return { kind: "error", message: "Unexpected response format" };
}

/** The failure text of a non-2xx answer, taken from its body. */
export function errorAnswerMessage(status: number, body: string): string {
  let parsed: unknown;
  try {
    parsed = JSON.parse(body);
  } catch {
    return `API error ${status}`;
  }
  const message = (parsed as GatewayResponse | null)?.error?.message;
  return typeof message === "string" && message !== "" ? message : body;
}
