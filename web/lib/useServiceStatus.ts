import { useCallback, useEffect, useState, useSyncExternalStore } from "react";
import { call } from "./commands";
import { isHosted } from "./host";
import { startPoll } from "./poll";
import type { ServiceStatus } from "./types";

// One gateway state for the whole window. Each view keeps its own poll, but every answer goes to
// every view that shows the state, so an action or a poll in one is seen at once in the others.
// Once no view shows it, it is forgotten.
let shared: ServiceStatus | null = null;
const views = new Set<() => void>();

function subscribe(onChange: () => void) {
  views.add(onChange);
  return () => {
    views.delete(onChange);
    if (views.size === 0) shared = null;
  };
}

const sharedStatus = () => shared;

function publish(status: ServiceStatus) {
  // An answer that arrives after its view went away is nobody's to show.
  if (views.size === 0) return;
  shared = status;
  for (const onChange of views) onChange();
}

/**
 * The gateway's state, read at once and then every `intervalMs` inside the host (a read still
 * pending when the next comes due holds that one back); a failed poll keeps the last state.
 * `refresh` reads it again and rejects when that read fails; `loaded` turns true once this
 * view's first read has ended, however it ended.
 */
export function useServiceStatus(intervalMs: number) {
  const status = useSyncExternalStore(subscribe, sharedStatus);
  const [loaded, setLoaded] = useState(false);

  const refresh = useCallback(async () => {
    try {
      if (isHosted()) publish(await call("get_service_status"));
    } finally {
      setLoaded(true);
    }
  }, []);

  useEffect(() => {
    const poll = () => refresh().catch(() => {});
    if (!isHosted()) {
      void poll();
      return;
    }
    return startPoll(poll, intervalMs);
  }, [intervalMs, refresh]);

  return { status, loaded, refresh };
}
