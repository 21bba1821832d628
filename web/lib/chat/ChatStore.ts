import { openDB, type DBSchema, type IDBPDatabase } from "idb";
import { defaultConversationName, newRecordId, type ChatMessage, type ChatRole, type Conversation } from "./records";

export const CHAT_DB_NAME = "orvane-chat";
const CHAT_DB_VERSION = 1;

interface ChatSchema extends DBSchema {
  conversations: {
    key: string;
    value: Conversation;
    indexes: { "by-date": number };
  };
  messages: {
    key: string;
    value: ChatMessage;
    indexes: { "by-conversation": string; "by-timestamp": number };
  };
}

type ChatDb = IDBPDatabase<ChatSchema>;

/** Conversations and messages in the web view's IndexedDB; one open handle for the page's life. */
export class ChatStore {
  private db: Promise<ChatDb> | null = null;

  private open(): Promise<ChatDb> {
    this.db ??= openDB<ChatSchema>(CHAT_DB_NAME, CHAT_DB_VERSION, {
      upgrade(db) {
        const conversations = db.createObjectStore("conversations", { keyPath: "id" });
        conversations.createIndex("by-date", "updatedAt");
        const messages = db.createObjectStore("messages", { keyPath: "id" });
        messages.createIndex("by-conversation", "conversationId");
        messages.createIndex("by-timestamp", "timestamp");
      },
    });
    return this.db;
  }

  async createConversation(name?: string): Promise<Conversation> {
    const db = await this.open();
    const now = Date.now();
    const conversation: Conversation = {
      id: newRecordId(now),
      name: name ?? defaultConversationName(new Date(now)),
      createdAt: now,
      updatedAt: now,
    };
    await db.put("conversations", conversation);
    return conversation;
  }

  /** Most recently updated first; equal times in descending id order. */
  async listConversations(): Promise<Conversation[]> {
    const db = await this.open();
    const ascending = await db.getAllFromIndex("conversations", "by-date");
    return ascending.reverse();
  }

  /** Lays the changes over the stored record; a missing record is not recreated. */
  async updateConversation(id: string, changes: Partial<Omit<Conversation, "id">>): Promise<void> {
    const db = await this.open();
    const existing = await db.get("conversations", id);
    if (!existing) return;
    await db.put("conversations", { ...existing, ...changes, id, updatedAt: Date.now() });
  }

  async deleteConversation(id: string): Promise<void> {
    const db = await this.open();
    await db.delete("conversations", id);
    const keys = await db.getAllKeysFromIndex("messages", "by-conversation", id);
    for (const key of keys) await db.delete("messages", key);
  }

  async addMessage(conversationId: string, role: ChatRole, content: string, toolCalls?: unknown[]): Promise<ChatMessage> {
    const db = await this.open();
    const now = Date.now();
    const message: ChatMessage = {
      conversationId,
      role,
      content,
      ...(toolCalls !== undefined ? { toolCalls } : {}),
      id: newRecordId(now),
      timestamp: now,
    };
    await db.put("messages", message);
    await this.updateConversation(conversationId, { updatedAt: now });
    return message;
  }

  /** Oldest first. */
  async listMessages(conversationId: string): Promise<ChatMessage[]> {
    const db = await this.open();
    const messages = await db.getAllFromIndex("messages", "by-conversation", conversationId);
    return messages.sort((a, b) => a.timestamp - b.timestamp);
  }
}

export const chatStore = new ChatStore();
