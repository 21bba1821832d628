import { useEffect, useRef } from "react";
import { ChevronDown, ChevronUp, RefreshCw, Terminal } from "lucide-react";
import { LOG_LINE_CLASS, logLineColour } from "../../lib/logLineColour";

interface LogPanelProps {
  lines: string[];
  expanded: boolean;
  autoRefresh: boolean;
  onToggleExpanded: () => void;
  onAutoRefreshChange: (on: boolean) => void;
  onRefresh: () => void;
}

export function LogPanel({ lines, expanded, autoRefresh, onToggleExpanded, onAutoRefreshChange, onRefresh }: LogPanelProps) {
  const box = useRef<HTMLDivElement>(null);

  // Keep the newest lines in view.
  useEffect(() => {
    if (expanded && box.current) box.current.scrollTop = box.current.scrollHeight;
  }, [lines, expanded]);

  return (
    <div>
      <div
        data-testid="log-header"
        className="flex items-center justify-between cursor-pointer select-none"
        onClick={onToggleExpanded}
      >
        <h2 className="flex items-center gap-2 text-white font-semibold">
          <Terminal className="w-5 h-5 text-brand-400" />
          实时日志
          <span className="text-sm font-normal text-dark-400">({lines.length} 行)</span>
        </h2>
        <div className="flex items-center gap-3">
          {expanded && (
            <>
              <label className="flex items-center gap-1.5 text-sm text-dark-300" onClick={(event) => event.stopPropagation()}>
                <input
                  type="checkbox"
                  checked={autoRefresh}
                  onChange={(event) => onAutoRefreshChange(event.target.checked)}
                />
                自动刷新
              </label>
              <button
                type="button"
                className="btn-icon"
                title="刷新日志"
                onClick={(event) => {
                  event.stopPropagation();
                  onRefresh();
                }}
              >
                <RefreshCw className="w-4 h-4" />
              </button>
            </>
          )}
          {expanded ? <ChevronUp className="w-5 h-5 text-dark-400" /> : <ChevronDown className="w-5 h-5 text-dark-400" />}
        </div>
      </div>

      {expanded && (
        <div
          ref={box}
          data-testid="log-box"
          className="mt-4 h-64 overflow-y-auto rounded-lg bg-dark-900/80 border border-dark-700 p-3 font-mono text-xs break-all"
        >
          {lines.length === 0 ? (
            <div className="h-full flex items-center justify-center text-dark-500">暂无日志，请先启动服务</div>
          ) : (
            lines.map((line, index) => (
              <div key={index} className={LOG_LINE_CLASS[logLineColour(line)]}>
                {line}
              </div>
            ))
          )}
        </div>
      )}
    </div>
  );
}
