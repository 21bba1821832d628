import { useEffect, useRef, useState, useSyncExternalStore } from "react";
import { Eye, MessagesSquare, Plus, Trash2 } from "lucide-react";
import { useServiceStatus } from "../../lib/useServiceStatus";
import type { PageId } from "../../navigation";
import { ChatController } from "./ChatController";
import { ChatInput } from "./ChatInput";
import { MessageView } from "./MessageView";

export const CHAT_SERVICE_POLL_MS = 10_000;

/** The page's controller, created per showing; a running exchange outlives it. */
function useChatController(workProcessEnabled: boolean) {
  const [controller] = useState(() => new ChatController(workProcessEnabled));
  const state = useSyncExternalStore(controller.subscribe, controller.getState);
  useEffect(() => {
    controller.show();
    return () => controller.leave();
  }, [controller]);
  useEffect(() => controller.setWorkProcessEnabled(workProcessEnabled), [controller, workProcessEnabled]);
  return { controller, state };
}

function logFailure(what: string) {
  return (error: unknown) => console.error(`[Chat] ${what}:`, error);
}

export function ChatPage({ onNavigate }: { onNavigate: (page: PageId) => void }) {
  const [workProcessOn, setWorkProcessOn] = useState(false);
  const { controller, state } = useChatController(workProcessOn);
  const { status } = useServiceStatus(CHAT_SERVICE_POLL_MS);
  const end = useRef<HTMLDivElement>(null);
  const { messages, workProcess, isLoading, isConnecting, error, apiHost, currentConversationId } = state;
  const running = status?.running ?? false;

  useEffect(() => {
    end.current?.scrollIntoView?.({ behavior: "smooth" });
  }, [messages, workProcess]);

  return (
    <div className="h-full flex flex-col rounded-xl border border-dark-700 bg-dark-800/30 overflow-hidden">
      <div className="flex items-center justify-between px-4 py-3 border-b border-dark-700">
        <div className="flex items-center gap-2">
          <MessagesSquare className="w-5 h-5 text-brand-400" />
          <span className="font-semibold text-white">Orvane Chat</span>
          {isConnecting ? (
            <span className="text-sm text-amber-400 animate-pulse">(连接中...)</span>
          ) : running ? (
            <span className="text-sm text-green-400">({apiHost})</span>
          ) : (
            <span className="text-sm text-amber-400">(服务未启动)</span>
          )}
        </div>
        <div className="flex items-center gap-2">
          <label
            className={`flex items-center gap-1.5 px-2.5 py-1.5 rounded-lg border text-sm cursor-pointer select-none ${
              workProcessOn ? "border-brand-500 bg-brand-500/20 text-brand-300" : "border-dark-600 text-dark-400 hover:text-white"
            }`}
          >
            <input type="checkbox" className="sr-only" checked={workProcessOn} onChange={(event) => setWorkProcessOn(event.target.checked)} />
            <Eye className="w-4 h-4" />
            查看工作过程
          </label>
          <button
            type="button"
            title="新对话"
            className="btn-secondary !px-3 !py-1.5 text-sm"
            onClick={() => controller.createNewConversation().catch(logFailure("Failed to create conversation"))}
          >
            <Plus className="w-4 h-4" />
            新建
          </button>
          {currentConversationId !== null && (
            <button
              type="button"
              title="删除对话"
              aria-label="删除对话"
              className="btn-icon hover:!text-red-400"
              onClick={() => controller.deleteCurrentConversation().catch(logFailure("Failed to delete conversation"))}
            >
              <Trash2 className="w-4 h-4" />
            </button>
          )}
        </div>
      </div>

      {error !== null && (
        <div role="alert" className="flex items-center justify-between gap-3 mx-4 mt-3 px-4 py-2.5 rounded-lg border border-red-500/40 bg-red-500/10 text-sm text-red-300">
          <span>{error}</span>
          {error.includes("AI 配置") && (
            <button type="button" className="btn-secondary !px-3 !py-1 text-xs shrink-0" onClick={() => onNavigate("config")}>
              去设置
            </button>
          )}
        </div>
      )}

      <div className="flex-1 min-h-0 overflow-y-auto p-4 space-y-3">
        {messages.length === 0 ? (
          <div className="h-full flex flex-col items-center justify-center text-center text-dark-500">
            <MessagesSquare className="w-12 h-12 mb-3" />
            <p className="text-dark-300">开始与 Orvane 对话</p>
            <p className="text-sm">发送消息开始新对话</p>
          </div>
        ) : (
          messages.map((message) => <MessageView key={message.id} message={message} />)
        )}
        {workProcessOn && isLoading && workProcess.length > 0 && (
          <div data-testid="work-process" className="p-3 rounded-lg border border-dark-700 bg-dark-900/60 font-mono text-xs text-dark-400">
            <div className="mb-2 text-brand-300">Orvane 工作过程：</div>
            {workProcess.map((line, index) => (
              <div key={index} className="flex gap-2 break-all">
                <span className="text-brand-400">▸</span>
                <span>{line}</span>
              </div>
            ))}
          </div>
        )}
        <div ref={end} />
      </div>

      <ChatInput
        disabled={isConnecting || !running}
        isLoading={isLoading}
        onSend={(text, attachments) => void controller.sendMessage(text, attachments)}
        onStop={() => controller.stopGeneration()}
      />
    </div>
  );
}
