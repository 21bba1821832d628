import { chatStore, type ChatStore } from "../../lib/chat/ChatStore";
import { newRecordId, type ChatMessage, type Conversation } from "../../lib/chat/records";
import { gatewayClient, type GatewayClient } from "../../lib/gateway/GatewayClient";
import { LOOPBACK_HOST } from "../../lib/gateway/constants";
import type { Attachment } from "../../lib/gateway/types";
import { isHosted } from "../../lib/host";
import { call } from "../../lib/commands";
import { startPoll } from "../../lib/poll";
import { mergeWorkProcess, userMessageContent } from "./notices";
import { startPendingNotices } from "./pendingNotices";

export const WORK_PROCESS_POLL_MS = 2_000;

/** A message as the page shows it; the pending reply carries `isStreaming`. */
export interface ViewMessage extends ChatMessage {
  isStreaming?: boolean;
}

export interface ChatState {
  conversations: Conversation[];
  currentConversationId: string | null;
  messages: ViewMessage[];
  isLoading: boolean;
  isConnecting: boolean;
  error: string | null;
  apiHost: string;
  workProcess: string[];
}

export interface ChatControllerDeps {
  store: Pick<
    ChatStore,
    "createConversation" | "listConversations" | "updateConversation" | "deleteConversation" | "addMessage" | "listMessages"
  >;
  client: Pick<GatewayClient, "resolveGatewayHost" | "streamResponse" | "abort">;
}

const DEFAULT_DEPS: ChatControllerDeps = { store: chatStore, client: gatewayClient };

/** Commands of the page run only inside the desktop host. */
function hostCommand(command: "get_running_tasks" | "get_orvane_work_process"): Promise<string[]> | null {
  return isHosted() ? call(command) : null;
}

/**
 * State and operations of the chat page. It outlives a `leave` only through a running
 * exchange, which still stores its outcome when nobody shows it any more.
 */
export class ChatController {
  private state: ChatState = {
    conversations: [],
    currentConversationId: null,
    messages: [],
    isLoading: false,
    isConnecting: true,
    error: null,
    apiHost: LOOPBACK_HOST,
    workProcess: [],
  };
  private readonly listeners = new Set<() => void>();
  private readonly deps: ChatControllerDeps;
  private workProcessEnabled: boolean;
  private hostResolutionStarted = false;
  private visible = false;
  /** Bumped by every local change of `messages`; a load that began before one is stale. */
  private messagesVersion = 0;
  private cancelNotices: (() => void) | null = null;
  private stopWorkProcessPoll: (() => void) | null = null;

  constructor(workProcessEnabled: boolean, deps: ChatControllerDeps = DEFAULT_DEPS) {
    this.workProcessEnabled = workProcessEnabled;
    this.deps = deps;
  }

  readonly getState = (): ChatState => this.state;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private update(changes: Partial<ChatState>): void {
    this.state = { ...this.state, ...changes };
    this.listeners.forEach((listener) => listener());
    this.syncWorkProcessPoll();
  }

  private setMessages(messages: ViewMessage[]): void {
    this.messagesVersion++;
    this.update({ messages });
  }

  private patchMessage(id: string, changes: Partial<ViewMessage>): void {
    if (!this.state.messages.some((message) => message.id === id)) return;
    this.update({ messages: this.state.messages.map((m) => (m.id === id ? { ...m, ...changes } : m)) });
  }

  // -- showing the page

  show(): void {
    this.visible = true;
    if (!this.hostResolutionStarted) {
      this.hostResolutionStarted = true;
      void this.resolveHost();
    }
    void this.loadConversations();
    this.syncWorkProcessPoll();
  }

  leave(): void {
    this.visible = false;
    this.syncWorkProcessPoll();
  }

  private async resolveHost(): Promise<void> {
    this.update({ isConnecting: true });
    const { host, error } = await this.deps.client.resolveGatewayHost();
    this.update({ apiHost: host, isConnecting: false, ...(error ? { error } : {}) });
  }

  private async loadConversations(): Promise<void> {
    try {
      const conversations = await this.deps.store.listConversations();
      this.update({ conversations });
      if (conversations.length > 0 && this.state.currentConversationId === null) this.open(conversations[0].id);
    } catch (error) {
      console.error("[Chat] Failed to load conversations:", error);
    }
  }

  /** Opens a stored conversation: its messages and the list are loaded again. */
  private open(id: string | null): void {
    this.update({ currentConversationId: id });
    if (id === null) {
      this.setMessages([]);
      return;
    }
    const version = ++this.messagesVersion;
    this.deps.store.listMessages(id).then(
      (messages) => {
        if (version === this.messagesVersion && this.state.currentConversationId === id) this.update({ messages });
      },
      (error) => console.error("[Chat] Failed to load messages:", error),
    );
    void this.loadConversations();
  }

  // -- conversations

  async createNewConversation(name?: string): Promise<Conversation> {
    const conversation = await this.deps.store.createConversation(name);
    this.update({ conversations: [conversation, ...this.state.conversations], currentConversationId: conversation.id });
    // A new conversation has nothing to load; only the list is read again.
    this.setMessages([]);
    void this.loadConversations();
    return conversation;
  }

  async deleteCurrentConversation(): Promise<void> {
    const id = this.state.currentConversationId;
    if (id === null) return;
    await this.deps.store.deleteConversation(id);
    const remaining = this.state.conversations.filter((conversation) => conversation.id !== id);
    this.update({ conversations: remaining });
    this.open(remaining[0]?.id ?? null);
  }

  // -- one exchange

  async sendMessage(text: string, attachments?: Attachment[]): Promise<void> {
    this.update({ workProcess: [] });

    let conversationId = this.state.currentConversationId;
    let userMessage: ChatMessage;
    try {
      if (conversationId === null) conversationId = (await this.createNewConversation()).id;
      userMessage = await this.deps.store.addMessage(conversationId, "user", userMessageContent(text, attachments));
    } catch (error) {
      console.error("[Chat] Failed to store the message:", error);
      return;
    }
    if (this.state.currentConversationId === conversationId) this.setMessages([...this.state.messages, userMessage]);
    this.update({ isLoading: true, error: null });

    const sentAt = Date.now();
    const pending: ViewMessage = {
      id: newRecordId(sentAt),
      conversationId,
      role: "assistant",
      content: "",
      toolCalls: [],
      timestamp: sentAt,
      isStreaming: true,
    };
    if (this.state.currentConversationId === conversationId) this.setMessages([...this.state.messages, pending]);

    const previousResponseId = this.state.conversations.find((c) => c.id === conversationId)?.lastResponseId;
    let shownText = "";
    const showPending = (content: string, streaming?: boolean) => {
      shownText = content;
      this.patchMessage(pending.id, streaming === undefined ? { content } : { content, isStreaming: streaming });
    };

    const cancelNotices = startPendingNotices({
      show: (notice) => showPending(notice),
      runningTasks: () => hostCommand("get_running_tasks"),
    });
    this.cancelNotices = cancelNotices;
    const endNotices = () => {
      cancelNotices();
      if (this.cancelNotices === cancelNotices) this.cancelNotices = null;
    };

    let replyText: string | undefined;
    let storing: Promise<void> | undefined;
    await this.deps.client.streamResponse(this.state.apiHost, text, attachments, previousResponseId, {
      onContent: (content) => {
        endNotices();
        replyText = content;
        showPending(content, false);
      },
      onComplete: (responseId) => {
        endNotices();
        storing = this.storeReply(conversationId, responseId, replyText ?? shownText);
      },
      onError: (message) => {
        endNotices();
        showPending(`错误: ${message}`, false);
        this.update({ error: message, isLoading: false });
      },
    });
    await storing;
  }

  private async storeReply(conversationId: string, responseId: string, content: string): Promise<void> {
    try {
      await this.deps.store.updateConversation(conversationId, { lastResponseId: responseId });
      this.update({
        conversations: this.state.conversations.map((c) => (c.id === conversationId ? { ...c, lastResponseId: responseId } : c)),
      });
      await this.deps.store.addMessage(conversationId, "assistant", content, []);
      this.update({ isLoading: false });
    } catch (error) {
      // The page stays pending with the reply shown; the stop button ends it.
      console.error("[Chat] Failed to store the reply:", error);
    }
  }

  stopGeneration(): void {
    this.deps.client.abort();
    this.cancelNotices?.();
    this.cancelNotices = null;
    this.update({ isLoading: false });
  }

  // -- the agent's work process

  setWorkProcessEnabled(enabled: boolean): void {
    this.workProcessEnabled = enabled;
    this.syncWorkProcessPoll();
  }

  private syncWorkProcessPoll(): void {
    const wanted = this.visible && this.workProcessEnabled && this.state.isLoading;
    if (wanted && !this.stopWorkProcessPoll) this.stopWorkProcessPoll = this.startWorkProcessPoll();
    else if (!wanted && this.stopWorkProcessPoll) {
      const stop = this.stopWorkProcessPoll;
      this.stopWorkProcessPoll = null;
      stop();
    }
  }

  private startWorkProcessPoll(): () => void {
    let stopped = false;
    const ask = () =>
      hostCommand("get_orvane_work_process")?.then(
        (lines) => {
          if (!stopped) this.update({ workProcess: mergeWorkProcess(this.state.workProcess, lines) });
        },
        (error) => console.error("[Chat] Failed to get work process:", error),
      );
    const stopPoll = startPoll(ask, WORK_PROCESS_POLL_MS);
    return () => {
      stopped = true;
      stopPoll();
    };
  }
}
