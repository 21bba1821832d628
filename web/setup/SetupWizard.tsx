import { useCallback, useEffect, useRef, useState } from "react";
import { AnimatePresence, m } from "../components/motion";
import { Spinner } from "../components/Spinner";
import { useTimeouts } from "../components/useTimeouts";
import { call } from "../lib/commands";
import { errorText } from "../lib/ipc";
import { setupLogger } from "../lib/logger";
import type { EnvironmentStatus } from "../lib/types";
import { CompleteView } from "./CompleteView";
import {
  failureText,
  HAND_OVER_MS,
  ORVANE_INSTALLING_MESSAGE,
  UBUNTU_RECHECK_MS,
  type Installation,
  type WizardView,
} from "./installation";
import { InstallView } from "./InstallView";
import { MessageBox } from "./MessageBox";

const INSTALL_ACTION_NAMES: Record<Installation, string> = {
  wsl: "安装 WSL",
  ubuntu: "安装 Ubuntu 发行版",
  orvane: "安装 Orvane",
};

const fade = {
  initial: { opacity: 0 },
  animate: { opacity: 1 },
  exit: { opacity: 0 },
};

// The wizard's calls go to the back end without the host guard: outside the
// application the check fails and the wizard says so.
export function SetupWizard({ onComplete }: { onComplete: () => void }) {
  const [env, setEnv] = useState<EnvironmentStatus | null>(null);
  const [checking, setChecking] = useState(true);
  const [installing, setInstalling] = useState<Installation | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const [view, setView] = useState<WizardView>("check");
  const later = useTimeouts();
  // The hand-over runs later and must call the newest callback.
  const onCompleteRef = useRef(onComplete);
  useEffect(() => {
    onCompleteRef.current = onComplete;
  }, [onComplete]);

  const check = useCallback(async () => {
    setupLogger.info("检查系统环境...");
    setChecking(true);
    setMessage(null);
    try {
      const status = await call("check_environment");
      setEnv(status);
      if (status.ready) {
        setupLogger.info("✅ 环境就绪");
        setView("complete");
        later(() => onCompleteRef.current(), HAND_OVER_MS);
      } else {
        setupLogger.warn("环境未就绪，需要安装依赖");
        setView("install");
      }
    } catch (error) {
      setupLogger.error("检查环境失败", error);
      setMessage(`检查环境失败: ${errorText(error)}`);
    } finally {
      setChecking(false);
    }
  }, [later]);

  useEffect(() => {
    void check();
  }, [check]);

  const installers: Record<Installation, () => Promise<void>> = {
    wsl: async () => {
      setMessage(null);
      const result = await call("install_wsl");
      if (result.success) await check();
      else setMessage(failureText(result));
    },
    ubuntu: async () => {
      setMessage(null);
      const result = await call("install_ubuntu_distro");
      if (!result.success) {
        setMessage(failureText(result));
        return;
      }
      setMessage(result.message);
      later(() => void check(), UBUNTU_RECHECK_MS);
    },
    orvane: async () => {
      setMessage(ORVANE_INSTALLING_MESSAGE);
      const result = await call("install_orvane");
      if (!result.success) {
        setMessage(result.error || result.message);
        return;
      }
      setMessage(null);
      const init = await call("init_orvane_config");
      if (init.success) await check();
      else setMessage(init.message);
    },
  };

  const install = async (which: Installation) => {
    setupLogger.action(INSTALL_ACTION_NAMES[which]);
    setInstalling(which);
    try {
      await installers[which]();
    } catch (error) {
      setMessage(`安装失败: ${errorText(error)}`);
    } finally {
      setInstalling(null);
    }
  };

  return (
    <div className="max-w-3xl mx-auto rounded-xl border border-amber-500/30 bg-amber-500/5 p-6 space-y-5">
      <div className="flex items-center gap-3">
        <div className="w-10 h-10 rounded-lg bg-amber-500/20 flex items-center justify-center text-xl">⚠️</div>
        <div>
          <h2 className="text-lg font-bold text-white">环境配置</h2>
          <p className="text-sm text-dark-400">检测到缺少必要的依赖，请完成以下安装</p>
        </div>
      </div>

      {view === "check" && !checking && message && <MessageBox text={message} />}

      <AnimatePresence mode="wait">
        {view === "check" && checking && (
          <m.div key="checking" {...fade} className="flex items-center justify-center gap-3 py-10 text-dark-400">
            <Spinner className="w-5 h-5" />
            正在检测系统环境...
          </m.div>
        )}
        {view === "install" && env && (
          <m.div key="install" {...fade}>
            <InstallView
              env={env}
              installing={installing}
              checking={checking}
              message={message}
              onInstall={(which) => void install(which)}
              onRecheck={() => void check()}
            />
          </m.div>
        )}
        {view === "complete" && (
          <m.div key="complete" {...fade}>
            <CompleteView />
          </m.div>
        )}
      </AnimatePresence>
    </div>
  );
}
