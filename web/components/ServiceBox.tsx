import { useState } from "react";
import { Play, RotateCcw, Square } from "lucide-react";
import { isHosted } from "../lib/host";
import { call } from "../lib/commands";
import { appLogger } from "../lib/logger";
import { isServiceActionDisabled, SERVICE_ACTION_COMMANDS, SERVICE_POLL_MS, type ServiceAction } from "../lib/service";
import { useServiceStatus } from "../lib/useServiceStatus";
import { Spinner } from "./Spinner";

// The gateway's state and its three controls at the foot of the sidebar;
// only mounted while the environment is ready.
export function ServiceBox() {
  const { status, refresh } = useServiceStatus(SERVICE_POLL_MS);
  const [action, setAction] = useState<ServiceAction | null>(null);

  const run = async (which: ServiceAction) => {
    if (!isHosted()) return;
    setAction(which);
    try {
      await call(SERVICE_ACTION_COMMANDS[which]);
      await refresh();
    } catch (error) {
      appLogger.error(`服务操作失败: ${which}`, error);
    } finally {
      setAction(null);
    }
  };

  const running = status?.running ?? false;
  const busy = action !== null;
  const icon = (which: ServiceAction, Icon: typeof Play) =>
    action === which ? <Spinner className="w-3.5 h-3.5" /> : <Icon className="w-3.5 h-3.5" />;

  return (
    <div data-testid="service-box" className="m-3 p-3 rounded-lg bg-dark-800/60 border border-dark-700 text-sm">
      <div className="flex items-center justify-between mb-3">
        <div className="flex items-center gap-2">
          <span className={`w-2 h-2 rounded-full ${running ? "bg-green-500" : "bg-dark-500"}`} />
          <span className={running ? "text-green-400" : "text-dark-400"}>{running ? "运行中" : "已停止"}</span>
        </div>
        {status?.pid != null && <span className="text-xs text-dark-500">PID: {status.pid}</span>}
      </div>
      <div className="flex gap-2">
        <button
          type="button"
          className="flex-1 flex items-center justify-center gap-1 py-1.5 rounded-md bg-green-500/20 text-green-400 hover:bg-green-500/30 disabled:opacity-50 disabled:cursor-not-allowed"
          disabled={isServiceActionDisabled("start", running, busy)}
          onClick={() => run("start")}
        >
          {icon("start", Play)}
          启动
        </button>
        <button
          type="button"
          className="flex-1 flex items-center justify-center gap-1 py-1.5 rounded-md bg-red-500/20 text-red-400 hover:bg-red-500/30 disabled:opacity-50 disabled:cursor-not-allowed"
          disabled={isServiceActionDisabled("stop", running, busy)}
          onClick={() => run("stop")}
        >
          {icon("stop", Square)}
          停止
        </button>
        <button
          type="button"
          aria-label="重启"
          className="px-2.5 flex items-center justify-center rounded-md bg-amber-500/20 text-amber-400 hover:bg-amber-500/30 disabled:opacity-50 disabled:cursor-not-allowed"
          disabled={isServiceActionDisabled("restart", running, busy)}
          onClick={() => run("restart")}
        >
          {icon("restart", RotateCcw)}
        </button>
      </div>
    </div>
  );
}
