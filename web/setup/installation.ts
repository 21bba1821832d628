import type { InstallResult } from "../lib/types";

export type Installation = "wsl" | "ubuntu" | "orvane";

export type WizardView = "check" | "install" | "complete";

/** Delay before the wizard hands over to the pages once the environment is ready. */
export const HAND_OVER_MS = 1_500;
/** Delay before re-checking after the distribution was installed. */
export const UBUNTU_RECHECK_MS = 5_000;

export const ORVANE_INSTALLING_MESSAGE = "正在安装 Orvane Agent，这可能需要几分钟，请耐心等待...";

/**
 * A failed installer's message box: its message and, on the next line, what the user can act on
 * (the program's words, without the blank lines around them).
 */
export const failureText = ({ message, error }: InstallResult): string =>
  error?.trim() ? `${message}\n${error.trim()}` : message;
