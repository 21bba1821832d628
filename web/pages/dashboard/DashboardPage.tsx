import { useCallback, useEffect, useRef, useState } from "react";
import { Activity, Play, RefreshCw, Wrench } from "lucide-react";
import { isHosted } from "../../lib/host";
import { call } from "../../lib/commands";
import { startPoll } from "../../lib/poll";
import { SERVICE_ACTION_COMMANDS, SERVICE_POLL_MS, type ServiceAction } from "../../lib/service";
import type { EnvironmentStatus, UpdateInfo } from "../../lib/types";
import { useServiceStatus } from "../../lib/useServiceStatus";
import { Card } from "./Card";
import { LogPanel } from "./LogPanel";
import { QuickActions } from "./QuickActions";
import { StatusTiles } from "./StatusTiles";
import { SystemInfo } from "./SystemInfo";
import { UpdateBanner } from "./UpdateBanner";

const LOG_LINES = 50;
const LOG_POLL_MS = 30_000;

const ACTION_FAILURE: Record<ServiceAction, string> = {
  start: "启动失败:",
  stop: "停止失败:",
  restart: "重启失败:",
};

interface DashboardPageProps {
  envStatus: EnvironmentStatus | null;
  onSetupComplete: () => void;
}

export function DashboardPage({ envStatus, onSetupComplete }: DashboardPageProps) {
  const { status, loaded: statusLoaded, refresh } = useServiceStatus(SERVICE_POLL_MS);
  const [acting, setActing] = useState(false);
  const [lines, setLines] = useState<string[]>([]);
  const [expanded, setExpanded] = useState(true);
  const [autoRefresh, setAutoRefresh] = useState(true);
  const [updateInfo, setUpdateInfo] = useState<UpdateInfo | null>(null);
  const [updating, setUpdating] = useState(false);
  const [checkingUpdate, setCheckingUpdate] = useState(false);

  const installed = envStatus?.orvane_installed ?? false;

  // Polls and refreshes are silent on failure: the last shown state stays.
  const refreshStatus = useCallback(() => refresh().catch(() => {}), [refresh]);

  const refreshLogs = useCallback(async () => {
    if (!isHosted()) return;
    try {
      setLines(await call("get_logs", { lines: LOG_LINES }));
    } catch {
      /* keep the last lines */
    }
  }, []);

  const checkUpdate = useCallback(async () => {
    if (!isHosted() || !installed) return;
    setCheckingUpdate(true);
    try {
      setUpdateInfo(await call("check_orvane_update"));
    } catch {
      /* keep the last answer */
    } finally {
      setCheckingUpdate(false);
    }
  }, [installed]);

  useEffect(() => {
    if (!isHosted() || !autoRefresh) {
      void refreshLogs();
      void checkUpdate();
      return;
    }
    const stopLogPoll = startPoll(refreshLogs, LOG_POLL_MS);
    void checkUpdate();
    return stopLogPoll;
  }, [autoRefresh, refreshLogs, checkUpdate]);

  // The agent's install state changed under the page: the status is read again with the rest.
  const shownInstalled = useRef(installed);
  useEffect(() => {
    if (shownInstalled.current === installed) return;
    shownInstalled.current = installed;
    void refreshStatus();
  }, [installed, refreshStatus]);

  const runAction = async (action: ServiceAction) => {
    if (!isHosted()) return;
    setActing(true);
    try {
      await call(SERVICE_ACTION_COMMANDS[action]);
      await Promise.all([refreshStatus(), refreshLogs()]);
    } catch (error) {
      console.error(ACTION_FAILURE[action], error);
    } finally {
      setActing(false);
    }
  };

  const runUpdate = async () => {
    if (!isHosted()) return;
    setUpdating(true);
    try {
      const result = await call("update_orvane");
      if (result.success) {
        onSetupComplete();
        setUpdateInfo(null);
      }
    } catch (error) {
      console.error("更新失败:", error);
    } finally {
      setUpdating(false);
    }
  };

  const showBanner = Boolean(updateInfo?.update_available && updateInfo.latest_version);

  return (
    <div className="space-y-6">
      {showBanner && updateInfo && <UpdateBanner info={updateInfo} updating={updating} onUpdate={() => void runUpdate()} />}

      <Card
        index={1}
        icon={Activity}
        title="系统状态"
        aside={
          installed && (
            <button type="button" className="btn-icon" title="检查更新" disabled={checkingUpdate} onClick={() => void checkUpdate()}>
              <RefreshCw className={`w-4 h-4 ${checkingUpdate ? "animate-spin" : ""}`} />
            </button>
          )
        }
      >
        <StatusTiles env={envStatus} status={status} statusLoading={!statusLoaded} updateInfo={updateInfo} />
      </Card>

      <Card index={2} icon={Play} title="快捷操作">
        <QuickActions running={status?.running ?? false} acting={acting} onAction={(action) => void runAction(action)} />
      </Card>

      <Card index={3}>
        <LogPanel
          lines={lines}
          expanded={expanded}
          autoRefresh={autoRefresh}
          onToggleExpanded={() => setExpanded((open) => !open)}
          onAutoRefreshChange={(on) => {
            // A change of the log poll reads everything again at once.
            setAutoRefresh(on);
            void refreshStatus();
          }}
          onRefresh={() => void refreshLogs()}
        />
      </Card>

      <Card index={4} icon={Wrench} title="系统信息">
        <SystemInfo env={envStatus} />
      </Card>
    </div>
  );
}
