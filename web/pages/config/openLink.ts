import { openUrl } from "../../lib/ipc";

/** Opens a link in the user's browser; when the host cannot, in a new window of the page. */
export async function openDocsLink(url: string): Promise<void> {
  try {
    await openUrl(url);
  } catch (error) {
    console.error("打开链接失败:", error);
    window.open(url, "_blank", "noopener,noreferrer");
  }
}
