import { Check, Copy } from "lucide-react";
import { copyText, type CommandEntry } from "./commandGroups";

interface CommandEntryRowProps {
  entry: CommandEntry;
  copied: string | null;
  onCopy: (text: string) => void;
}

export function CommandEntryRow({ entry, copied, onCopy }: CommandEntryRowProps) {
  const text = copyText(entry);
  return (
    <li data-testid="command-entry" className="group rounded-lg px-2 py-1.5 hover:bg-dark-700/50">
      <div className="flex items-center justify-between gap-2">
        <code className="min-w-0 truncate text-sm text-green-400">{entry.cmd}</code>
        <button
          type="button"
          data-testid="copy"
          className="shrink-0 p-1 rounded text-dark-400 hover:text-white opacity-0 group-hover:opacity-100 transition-opacity"
          onClick={() => onCopy(text)}
        >
          {copied === text ? (
            <Check data-testid="copied" className="w-3.5 h-3.5 text-green-400" />
          ) : (
            <Copy className="w-3.5 h-3.5" />
          )}
        </button>
      </div>
      <p className="text-xs text-dark-400">{entry.desc}</p>
      {entry.example && <p className="mt-0.5 font-mono text-xs text-dark-500">例: {entry.example}</p>}
    </li>
  );
}
