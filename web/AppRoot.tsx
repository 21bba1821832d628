import { useCallback, useEffect, useState } from "react";
import { AnimatePresence, m, MotionFeatures } from "./components/motion";
import { PageHeader } from "./components/PageHeader";
import { Sidebar } from "./components/Sidebar";
import { Splash } from "./components/Splash";
import { isHosted } from "./lib/host";
import { environmentCheck } from "./lib/environmentCheck";
import { appLogger } from "./lib/logger";
import { STANDALONE_ENVIRONMENT } from "./lib/standalone";
import type { EnvironmentStatus } from "./lib/types";
import { INITIAL_PAGE, type PageId } from "./navigation";
import { PAGES } from "./pages";
import { SetupWizard } from "./setup/SetupWizard";

export function AppRoot() {
  const [currentPage, setCurrentPage] = useState<PageId>(INITIAL_PAGE);
  const [envStatus, setEnvStatus] = useState<EnvironmentStatus | null>(null);
  const [starting, setStarting] = useState(true);

  const checkEnvironment = useCallback(async () => {
    if (!isHosted()) {
      setEnvStatus(STANDALONE_ENVIRONMENT);
    } else {
      try {
        setEnvStatus(await environmentCheck());
      } catch (error) {
        // The environment stays as it was (none after a failed first check).
        appLogger.error("环境检查失败:", error);
      }
    }
    setStarting(false);
  }, []);

  useEffect(() => {
    void checkEnvironment();
  }, [checkEnvironment]);

  if (starting) return <Splash />;

  const envReady = envStatus?.ready ?? false;
  const gated = envStatus !== null && !envStatus.ready;
  const Page = PAGES[currentPage];

  return (
    <MotionFeatures>
      <div className="app-backdrop h-full flex">
        <Sidebar currentPage={currentPage} onNavigate={setCurrentPage} envReady={envReady} />
        <div className="flex-1 min-w-0 flex flex-col">
          <PageHeader currentPage={currentPage} />
          <main className="flex-1 min-h-0 p-6 overflow-hidden">
            {gated ? (
              <div className="h-full overflow-y-auto">
                <SetupWizard onComplete={checkEnvironment} />
              </div>
            ) : (
              <AnimatePresence mode="wait">
                <m.div
                  key={currentPage}
                  className="h-full overflow-y-auto"
                  initial={{ opacity: 0, x: 20 }}
                  animate={{ opacity: 1, x: 0 }}
                  exit={{ opacity: 0, x: -20 }}
                  transition={{ duration: 0.2 }}
                >
                  {Page && (
                    <Page envStatus={envStatus} onSetupComplete={checkEnvironment} onNavigate={setCurrentPage} />
                  )}
                </m.div>
              </AnimatePresence>
            )}
          </main>
        </div>
      </div>
    </MotionFeatures>
  );
}
