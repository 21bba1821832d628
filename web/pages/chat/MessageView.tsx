import { lazy, memo, Suspense } from "react";
import { Bot, User } from "lucide-react";
import { Spinner } from "../../components/Spinner";
import type { ViewMessage } from "./ChatController";

// Loaded with the first agent reply, so the app's first paint does not wait for the renderer.
const MarkdownView = lazy(() => import("./MarkdownView"));

function PlainText({ text }: { text: string }) {
  return <div className="text-sm text-dark-300 whitespace-pre-wrap break-words">{text}</div>;
}

function AgentBody({ message }: { message: ViewMessage }) {
  // While pending, the text is one of the page's own notices, written line by line; Markdown
  // would run its lines together.
  if (message.content !== "" && message.isStreaming) return <PlainText text={message.content} />;
  if (message.content !== "") {
    return (
      <Suspense fallback={<PlainText text={message.content} />}>
        <MarkdownView content={message.content} />
      </Suspense>
    );
  }
  if (message.isStreaming) {
    return (
      <div className="flex items-center gap-2 text-sm text-dark-400">
        <Spinner />
        正在思考...
      </div>
    );
  }
  return null;
}

/**
 * One message. The controller keeps the objects of unchanged messages, so a poll or a notice
 * re-renders only the message it changed, not every reply's Markdown and code.
 */
export const MessageView = memo(function MessageView({ message }: { message: ViewMessage }) {
  const isUser = message.role === "user";
  return (
    <div data-testid="message" data-role={message.role} className={`flex gap-3 p-4 rounded-xl ${isUser ? "bg-dark-800/60" : "bg-dark-900/60"}`}>
      <div
        className={`w-8 h-8 shrink-0 rounded-full flex items-center justify-center ${
          isUser ? "bg-brand-500 text-white" : "bg-gradient-to-br from-brand-500 to-orvane-500 text-white"
        }`}
      >
        {isUser ? <User className="w-4 h-4" /> : <Bot className="w-4 h-4" />}
      </div>
      <div className="flex-1 min-w-0">
        <div className="flex items-center gap-2 mb-1">
          <span className="text-sm font-medium text-white">{isUser ? "你" : "Orvane"}</span>
          <span className="text-xs text-dark-500">{new Date(message.timestamp).toLocaleTimeString("zh-CN")}</span>
        </div>
        {isUser ? (
          <PlainText text={message.content} />
        ) : (
          <AgentBody message={message} />
        )}
      </div>
    </div>
  );
});
