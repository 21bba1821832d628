export type ChatRole = "user" | "assistant";

export interface Conversation {
  id: string;
  name: string;
  /** Milliseconds since the epoch. */
  createdAt: number;
  /** Milliseconds since the epoch; refreshed by every change and every added message. */
  updatedAt: number;
  /** The id of the last completed answer; absent until the first one. */
  lastResponseId?: string;
}

export interface ChatMessage {
  id: string;
  conversationId: string;
  role: ChatRole;
  content: string;
  /** Present on assistant records only, always empty: the exchange yields no tool calls. */
  toolCalls?: unknown[];
  /** Milliseconds since the epoch, set when the record is stored. */
  timestamp: number;
}

/** Milliseconds in decimal, a hyphen and up to nine base-36 digits of a random number. */
export function newRecordId(now: number = Date.now(), random: number = Math.random()): string {
  return `${now}-${random.toString(36).slice(2, 11)}`;
}

export function defaultConversationName(now: Date = new Date()): string {
  return `对话 ${now.toLocaleString("zh-CN")}`;
}
