import { useRef, useState, type ChangeEvent, type KeyboardEvent } from "react";
import { FileText, Paperclip, Send, Square, X } from "lucide-react";
import type { Attachment } from "../../lib/gateway/types";
import { readAttachment } from "./readAttachment";

export const MAX_INPUT_HEIGHT = 200;
const ACCEPTED_FILES = "image/*,.pdf,.txt,.md,.json,.csv,.xlsx,.doc,.docx";

export interface ChatInputProps {
  disabled: boolean;
  isLoading: boolean;
  onSend: (text: string, attachments?: Attachment[]) => void;
  onStop: () => void;
}

function AttachmentChip({ attachment, onRemove }: { attachment: Attachment; onRemove: () => void }) {
  return (
    <div data-testid="attachment" className="flex items-center gap-2 pl-1 pr-2 py-1 rounded-lg bg-dark-700 border border-dark-600 text-xs">
      {attachment.type === "image" ? (
        <img src={`data:${attachment.mimeType};base64,${attachment.data}`} alt={attachment.name} className="w-8 h-8 rounded object-cover" />
      ) : (
        <FileText className="w-4 h-4 text-dark-400" />
      )}
      <span className="max-w-[100px] truncate text-dark-300">{attachment.name}</span>
      <button type="button" aria-label={`移除 ${attachment.name}`} className="text-dark-400 hover:text-white" onClick={onRemove}>
        <X className="w-3.5 h-3.5" />
      </button>
    </div>
  );
}

export function ChatInput({ disabled, isLoading, onSend, onStop }: ChatInputProps) {
  const [text, setText] = useState("");
  const [attachments, setAttachments] = useState<Attachment[]>([]);
  const textArea = useRef<HTMLTextAreaElement>(null);
  const picker = useRef<HTMLInputElement>(null);

  const fitHeight = () => {
    const area = textArea.current;
    if (!area) return;
    area.style.height = "auto";
    area.style.height = `${Math.min(area.scrollHeight, MAX_INPUT_HEIGHT)}px`;
  };

  const canSend = (text.trim() !== "" || attachments.length > 0) && !disabled && !isLoading;

  const send = () => {
    if (!canSend) return;
    onSend(text.trim(), attachments.length > 0 ? attachments : undefined);
    setText("");
    setAttachments([]);
    if (textArea.current) textArea.current.style.height = "auto";
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    // Enter while an input method is composing confirms the candidate, it is not a send.
    if (event.key === "Enter" && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      send();
    }
  };

  const onPick = async (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const files = Array.from(input.files ?? []);
    // Reset at once so that picking the same file again fires a change.
    input.value = "";
    const read: Attachment[] = [];
    for (const file of files) {
      try {
        read.push(await readAttachment(file));
      } catch (error) {
        console.error("Failed to read file:", error);
      }
    }
    if (read.length > 0) setAttachments((current) => [...current, ...read]);
  };

  const locked = disabled || isLoading;

  return (
    <div className="border-t border-dark-700 p-4">
      {attachments.length > 0 && (
        <div className="flex flex-wrap gap-2 mb-3">
          {attachments.map((attachment, index) => (
            <AttachmentChip
              key={`${index}-${attachment.name}`}
              attachment={attachment}
              onRemove={() => setAttachments((current) => current.filter((_, i) => i !== index))}
            />
          ))}
        </div>
      )}
      <div className="flex items-end gap-2">
        <input ref={picker} type="file" multiple accept={ACCEPTED_FILES} className="hidden" data-testid="file-picker" onChange={onPick} />
        <button type="button" title="上传图片或文件" aria-label="上传图片或文件" className="btn-icon" disabled={locked} onClick={() => picker.current?.click()}>
          <Paperclip className="w-5 h-5" />
        </button>
        <textarea
          ref={textArea}
          rows={1}
          value={text}
          disabled={locked}
          placeholder="输入消息... (Enter 发送, Shift+Enter 换行)"
          className="flex-1 resize-none rounded-lg bg-dark-800 border border-dark-600 px-3 py-2 text-sm text-white placeholder-dark-500 focus:outline-none focus:border-brand-500 disabled:opacity-50"
          style={{ maxHeight: MAX_INPUT_HEIGHT }}
          onChange={(event) => {
            setText(event.target.value);
            fitHeight();
          }}
          onKeyDown={onKeyDown}
        />
        {isLoading ? (
          <button type="button" title="停止生成" aria-label="停止生成" className="p-2.5 rounded-lg bg-red-500/20 text-red-400 hover:bg-red-500/30" onClick={onStop}>
            <Square className="w-5 h-5" />
          </button>
        ) : (
          <button type="button" title="发送消息" aria-label="发送消息" className="btn-primary !p-2.5 disabled:opacity-50" disabled={!canSend} onClick={send}>
            <Send className="w-5 h-5" />
          </button>
        )}
      </div>
    </div>
  );
}
