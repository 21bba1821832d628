import type { ReactNode } from "react";
import { CircleArrowUp, CircleCheck, CircleX, Package, Server, Settings, Terminal, type LucideIcon } from "lucide-react";
import { Spinner } from "../../components/Spinner";
import { TONE_TEXT, type Tone } from "../../components/tone";
import type { EnvironmentStatus, ServiceStatus, UpdateInfo } from "../../lib/types";

interface StatusTilesProps {
  env: EnvironmentStatus | null;
  status: ServiceStatus | null;
  statusLoading: boolean;
  updateInfo: UpdateInfo | null;
}

function Tile({ icon: Icon, tone, label, children }: { icon: LucideIcon; tone: Tone; label: string; children: ReactNode }) {
  return (
    <div data-testid={`tile-${label}`} className="rounded-lg bg-dark-900/60 border border-dark-700 p-4">
      <div className="flex items-center gap-2 mb-2">
        <Icon data-tone={tone} className={`w-5 h-5 ${TONE_TEXT[tone]}`} />
        <span className="text-sm text-dark-300">{label}</span>
      </div>
      <div className="space-y-1 text-sm">{children}</div>
    </div>
  );
}

function Mark({ tone, ok, children }: { tone: Tone; ok: boolean; children: ReactNode }) {
  const Icon = ok ? CircleCheck : CircleX;
  return (
    <p className={`flex items-center gap-1.5 ${TONE_TEXT[tone]}`}>
      <Icon className="w-4 h-4 shrink-0" />
      <span>{children}</span>
    </p>
  );
}

const Detail = ({ children }: { children: ReactNode }) => <p className="text-xs text-dark-400">{children}</p>;

function aiTone(env: EnvironmentStatus | null): Tone {
  if (env?.ai_configured) return "green";
  if (env?.config_dir_exists) return "amber";
  return "red";
}

export function StatusTiles({ env, status, statusLoading, updateInfo }: StatusTilesProps) {
  const wslInstalled = env?.wsl_installed ?? false;
  const orvaneInstalled = env?.orvane_installed ?? false;
  const running = status?.running ?? false;
  const updateAvailable = updateInfo?.update_available ?? false;
  const ai = aiTone(env);

  return (
    <div className="grid grid-cols-2 md:grid-cols-4 gap-4">
      <Tile icon={Server} tone={wslInstalled ? "green" : "red"} label="WSL">
        {wslInstalled ? <Mark tone="green" ok>已安装</Mark> : <Mark tone="red" ok={false}>未安装</Mark>}
      </Tile>

      <Tile icon={Package} tone={orvaneInstalled ? "green" : "red"} label="Orvane">
        {statusLoading ? (
          <Spinner />
        ) : orvaneInstalled ? (
          <>
            <div className="flex flex-wrap items-center gap-2">
              <Mark tone="green" ok>
                Orvane Agent {env?.orvane_version ?? ""}
              </Mark>
              {updateAvailable && (
                <span className="inline-flex items-center gap-1 px-1.5 py-0.5 rounded bg-brand-500/20 text-brand-300 text-xs animate-pulse">
                  <CircleArrowUp className="w-3 h-3" />
                  有更新
                </span>
              )}
            </div>
            {env?.python_version && <Detail>Python: {env.python_version}</Detail>}
            {env?.openai_sdk_version && <Detail>OpenAI SDK: {env.openai_sdk_version}</Detail>}
            {updateAvailable && updateInfo?.latest_version && (
              <p className="text-xs text-brand-300">→ 新版本: {updateInfo.latest_version}</p>
            )}
          </>
        ) : (
          <Mark tone="red" ok={false}>未安装</Mark>
        )}
      </Tile>

      <Tile icon={Terminal} tone={running ? "green" : "grey"} label="Gateway">
        {statusLoading ? (
          <Spinner />
        ) : running ? (
          <Mark tone="green" ok>{`运行中 (PID: ${status?.pid ?? ""})`}</Mark>
        ) : (
          <Mark tone="grey" ok={false}>已停止</Mark>
        )}
      </Tile>

      <Tile icon={Settings} tone={ai} label="AI 配置">
        {ai === "green" && <Mark tone="green" ok>已配置</Mark>}
        {ai === "amber" && (
          <>
            <Mark tone="amber" ok>已初始化</Mark>
            {!env?.model_configured && <p className="text-xs text-amber-400">⚠️ 未选择模型</p>}
            {!env?.api_key_configured && <p className="text-xs text-amber-400">⚠️ 未配置 API Key</p>}
          </>
        )}
        {ai === "red" && <Mark tone="red" ok={false}>未初始化</Mark>}
      </Tile>
    </div>
  );
}
