import { isHosted } from "../../lib/host";
import { openUrl } from "../../lib/ipc";

/** Inside the application the host opens the user's browser; outside, a new tab does. */
export function openDocumentation(url: string): void {
  if (isHosted()) {
    openUrl(url).catch((error: unknown) => console.error("打开链接失败:", error));
  } else {
    window.open(url, "_blank", "noopener,noreferrer");
  }
}
