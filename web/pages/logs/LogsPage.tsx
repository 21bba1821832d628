import { useCallback, useEffect, useState } from "react";
import { RefreshCw, Terminal, Trash2 } from "lucide-react";
import { Spinner } from "../../components/Spinner";
import { isHosted } from "../../lib/host";
import { call } from "../../lib/commands";
import { startPoll } from "../../lib/poll";
import { LogLines } from "./LogLines";

const LOG_LINES = 200;
const LOG_POLL_MS = 2_000;
// Whatever source the back end read (journal or file), the box names the log file.
const LOG_TITLE = "~/.orvane/logs/gateway.log";

export function LogsPage() {
  const [lines, setLines] = useState<string[]>([]);
  const [loading, setLoading] = useState(true);
  const [autoRefresh, setAutoRefresh] = useState(true);
  const [cleaning, setCleaning] = useState(false);

  // A failed load keeps the lines already shown; only the first load shows the spinner.
  const load = useCallback(async () => {
    if (isHosted()) {
      try {
        setLines(await call("get_logs", { lines: LOG_LINES }));
      } catch {
        /* keep the old lines */
      }
    }
    setLoading(false);
  }, []);

  useEffect(() => {
    if (!isHosted() || !autoRefresh) {
      void load();
      return;
    }
    return startPoll(load, LOG_POLL_MS);
  }, [autoRefresh, load]);

  const clean = async () => {
    if (!isHosted()) return;
    setCleaning(true);
    try {
      await call("clean_logs");
      setLines([]);
    } catch {
      /* the lines stay */
    } finally {
      setCleaning(false);
    }
  };

  return (
    <div className="h-full flex flex-col gap-4">
      <div className="flex items-center justify-between">
        <h2 className="flex items-center gap-2 text-white font-semibold">
          <Terminal className="w-5 h-5 text-brand-400" />
          Gateway 日志
          <span className="text-sm font-normal text-dark-400">({lines.length} 行)</span>
        </h2>
        <div className="flex items-center gap-3">
          <label className="flex items-center gap-1.5 text-sm text-dark-300">
            <input type="checkbox" checked={autoRefresh} onChange={(event) => setAutoRefresh(event.target.checked)} />
            自动刷新
          </label>
          <button type="button" className="btn-icon" data-testid="logs-refresh" onClick={() => void load()}>
            <RefreshCw className="w-4 h-4" />
          </button>
          <button
            type="button"
            className="btn-icon text-red-400 hover:text-red-300 hover:bg-red-500/20"
            data-testid="logs-clean"
            disabled={cleaning}
            onClick={() => void clean()}
          >
            {cleaning ? <Spinner /> : <Trash2 className="w-4 h-4" />}
          </button>
        </div>
      </div>

      <div className="flex-1 min-h-0 flex flex-col rounded-xl border border-dark-700 bg-dark-900/80 overflow-hidden">
        <div className="px-4 py-2 border-b border-dark-700 bg-dark-800/80 text-xs text-dark-400 font-mono">{LOG_TITLE}</div>
        <div data-testid="log-body" className="flex-1 min-h-0 overflow-y-auto p-4 font-mono text-xs">
          <LogLines lines={lines} loading={loading} />
        </div>
      </div>
    </div>
  );
}
