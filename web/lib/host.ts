// The desktop window (and the test bridge) inject this object before the page
// loads; an ordinary browser has none.
export interface OrvaneHost {
  /** Resolves with the command's JSON value, rejects with its error text. */
  invoke(command: string, args: object): Promise<unknown>;
  /** Opens an http, https or mailto address in the user's browser. */
  openUrl(url: string): Promise<void>;
}

declare global {
  interface Window {
    __ORVANE_HOST__?: OrvaneHost;
  }
}

export function currentHost(): OrvaneHost | undefined {
  return typeof window === "undefined" ? undefined : window.__ORVANE_HOST__;
}

export function isHosted(): boolean {
  return currentHost() !== undefined;
}
