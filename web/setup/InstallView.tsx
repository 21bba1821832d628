import { CircleCheck, Download, Monitor, Package, RefreshCw, Server } from "lucide-react";
import { AnimatePresence } from "../components/motion";
import { Spinner } from "../components/Spinner";
import type { EnvironmentStatus } from "../lib/types";
import { MirrorTip, PathMapping, UbuntuInitHint } from "./InfoBoxes";
import type { Installation } from "./installation";
import { ManualSteps } from "./ManualSteps";
import { MessageBox } from "./MessageBox";
import { StatusRow } from "./StatusRow";

interface InstallViewProps {
  env: EnvironmentStatus;
  installing: Installation | null;
  checking: boolean;
  message: string | null;
  onInstall: (which: Installation) => void;
  onRecheck: () => void;
}

const Tick = () => <CircleCheck className="w-6 h-6 text-green-400" />;

export function InstallView({ env, installing, checking, message, onInstall, onRecheck }: InstallViewProps) {
  const hasDistro = Boolean(env.wsl_distro);
  const busy = installing !== null;

  const installButton = (which: Installation, label: string, disabled: boolean, dimmedHint?: string) => (
    <button
      type="button"
      className={`btn-primary ${dimmedHint ? "opacity-50" : ""}`}
      title={dimmedHint}
      disabled={disabled}
      onClick={() => onInstall(which)}
    >
      {installing === which ? <Spinner /> : <Download className="w-4 h-4" />}
      {installing === which ? "安装中..." : label}
    </button>
  );

  return (
    <div className="space-y-3">
      {!env.wsl_installed && (
        <StatusRow icon={Server} tone="red" title="WSL2 框架" subtitle="未安装">
          {installButton("wsl", "安装", busy)}
        </StatusRow>
      )}

      {env.wsl_installed && !hasDistro && (
        <>
          <StatusRow icon={Monitor} tone="amber" title="Linux 发行版" subtitle="WSL 已安装，需要初始化 Ubuntu">
            {installButton("ubuntu", "安装 Ubuntu", busy)}
          </StatusRow>
          <UbuntuInitHint />
        </>
      )}

      {env.wsl_installed && hasDistro && (
        <StatusRow icon={Server} tone="green" title={`WSL2 + ${env.wsl_distro}`} subtitle="已安装">
          <Tick />
        </StatusRow>
      )}

      <StatusRow
        icon={Package}
        tone={env.orvane_installed ? "green" : "red"}
        title="Orvane Agent"
        subtitle={env.orvane_version ?? "未安装"}
      >
        {env.orvane_installed
          ? <Tick />
          : installButton("orvane", "自动安装", busy || !hasDistro, hasDistro ? undefined : "请先安装 Linux 发行版")}
      </StatusRow>

      {!env.orvane_installed && hasDistro && (
        <>
          <ManualSteps />
          <MirrorTip />
          <PathMapping />
        </>
      )}

      <AnimatePresence>{message && <MessageBox key="message" text={message} />}</AnimatePresence>

      <div className="flex justify-end pt-3 border-t border-dark-700">
        <button type="button" className="btn-secondary" disabled={checking || busy} onClick={onRecheck}>
          <RefreshCw data-testid="recheck-icon" className={`w-4 h-4 ${checking ? "animate-spin" : ""}`} />
          重新检查
        </button>
      </div>
    </div>
  );
}
