import { useCallback, useEffect, useState } from "react";
import { call } from "./commands";
import { isHosted } from "./host";
import type { ServiceStatus } from "./types";

/**
 * The gateway's state, read at once and then every `intervalMs` inside the host; a failed poll
 * keeps the last state. `refresh` reads it again and rejects when that read fails; `loaded`
 * turns true once the first read has ended, however it ended.
 */
export function useServiceStatus(intervalMs: number) {
  const [status, setStatus] = useState<ServiceStatus | null>(null);
  const [loaded, setLoaded] = useState(false);

  const refresh = useCallback(async () => {
    try {
      if (isHosted()) setStatus(await call("get_service_status"));
    } finally {
      setLoaded(true);
    }
  }, []);

  useEffect(() => {
    const poll = () => void refresh().catch(() => {});
    poll();
    if (!isHosted()) return;
    const timer = setInterval(poll, intervalMs);
    return () => clearInterval(timer);
  }, [intervalMs, refresh]);

  return { status, loaded, refresh };
}
