import "fake-indexeddb/auto";
import { IDBFactory } from "fake-indexeddb";
import { openDB } from "idb";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { CHAT_DB_NAME, ChatStore } from "./ChatStore";

let store: ChatStore;

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(2024, 4, 6, 9, 30, 15));
  store = new ChatStore();
});

function at(ms: number) {
  vi.setSystemTime(ms);
}

describe("ChatStore", () => {
  it("creates the database with its two stores and three indexes", async () => {
    await store.listConversations();
    const db = await openDB(CHAT_DB_NAME, 1);
    expect([...db.objectStoreNames].sort()).toEqual(["conversations", "messages"]);
    const tx = db.transaction(["conversations", "messages"]);
    const conversations = tx.objectStore("conversations");
    const messages = tx.objectStore("messages");
    expect(conversations.keyPath).toBe("id");
    expect(messages.keyPath).toBe("id");
    expect([...conversations.indexNames]).toEqual(["by-date"]);
    expect([...messages.indexNames].sort()).toEqual(["by-conversation", "by-timestamp"]);
    expect(conversations.index("by-date").keyPath).toBe("updatedAt");
    expect(messages.index("by-conversation").keyPath).toBe("conversationId");
    expect(messages.index("by-timestamp").keyPath).toBe("timestamp");
    expect(conversations.index("by-date").unique).toBe(false);
    db.close();
  });

  it("names a new conversation after the local date and time unless a name is given", async () => {
    const now = Date.now();
    const named = await store.createConversation("工作");
    const unnamed = await store.createConversation();
    expect(named).toMatchObject({ name: "工作", createdAt: now, updatedAt: now });
    expect(named.lastResponseId).toBeUndefined();
    expect(unnamed.name).toBe(`对话 ${new Date(now).toLocaleString("zh-CN")}`);
    expect(unnamed.id).toMatch(new RegExp(`^${now}-[0-9a-z]{1,9}$`));
  });

  it("lists the most recently updated first, equal times by descending id", async () => {
    at(1000);
    const a = await store.createConversation("a");
    const b = await store.createConversation("b");
    const c = await store.createConversation("c");
    at(2000);
    const d = await store.createConversation("d");
    at(3000);
    await store.addMessage(a.id, "user", "hi");

    const tied = [b, c].map((conversation) => conversation.id).sort().reverse();
    expect((await store.listConversations()).map((conversation) => conversation.id)).toEqual([a.id, d.id, ...tied]);
  });

  it("lays changes over the record, always refreshes updatedAt, and never recreates a missing one", async () => {
    at(1000);
    const conversation = await store.createConversation("x");
    at(5000);
    await store.updateConversation(conversation.id, { lastResponseId: "resp_1", updatedAt: 1 });
    await store.updateConversation("missing", { name: "ghost" });

    expect(await store.listConversations()).toEqual([
      { ...conversation, lastResponseId: "resp_1", updatedAt: 5000 },
    ]);
  });

  it("stores messages with their own id and time, touches the conversation and lists them oldest first", async () => {
    at(1000);
    const conversation = await store.createConversation("x");
    const other = await store.createConversation("y");
    at(3000);
    const later = await store.addMessage(conversation.id, "assistant", "second", []);
    at(2000);
    const earlier = await store.addMessage(conversation.id, "user", "first");
    await store.addMessage(other.id, "user", "elsewhere");

    expect(earlier).toEqual({ id: earlier.id, conversationId: conversation.id, role: "user", content: "first", timestamp: 2000 });
    expect(later.toolCalls).toEqual([]);
    expect(await store.listMessages(conversation.id)).toEqual([earlier, later]);
    const stored = (await store.listConversations()).find((c) => c.id === conversation.id);
    expect(stored?.updatedAt).toBe(2000);
  });

  it("keeps a message for a conversation that does not exist without creating the conversation", async () => {
    const message = await store.addMessage("gone", "assistant", "late reply", []);
    expect(await store.listMessages("gone")).toEqual([message]);
    expect(await store.listConversations()).toEqual([]);
  });

  it("deletes a conversation with its messages and leaves the others alone", async () => {
    const doomed = await store.createConversation("doomed");
    const kept = await store.createConversation("kept");
    await store.addMessage(doomed.id, "user", "one");
    await store.addMessage(doomed.id, "assistant", "two", []);
    const survivor = await store.addMessage(kept.id, "user", "three");

    await store.deleteConversation(doomed.id);

    expect(await store.listMessages(doomed.id)).toEqual([]);
    expect(await store.listMessages(kept.id)).toEqual([survivor]);
    expect((await store.listConversations()).map((c) => c.name)).toEqual(["kept"]);
  });

  it("keeps its records across a new store on the same database (a reload)", async () => {
    const conversation = await store.createConversation("x");
    await store.addMessage(conversation.id, "user", "persisted");
    const reloaded = new ChatStore();
    expect((await reloaded.listMessages(conversation.id)).map((m) => m.content)).toEqual(["persisted"]);
  });
});
