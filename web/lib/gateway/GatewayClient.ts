import { call } from "../commands";
import {
  ATTEMPTS_PER_MESSAGE,
  EXCHANGE_PATH,
  GATEWAY_PORT,
  GATEWAY_TOKEN,
  LOOPBACK_HOST,
  PROBE_PATH,
  PROBE_TIMEOUT_MS,
  RETRY_PAUSE_MS,
  gatewayUrl,
} from "./constants";
import { errorAnswerMessage, readAnswer, type AnswerVerdict } from "./answer";
import { CONNECTION_FAILED, failureText, isConnectionFailure } from "./failure";
import { buildGatewayRequest } from "./request";
import type { Attachment, ExchangeCallbacks, GatewayResponse } from "./types";
import { wait as realWait, type Wait } from "./wait";

export const HOST_UNREACHABLE = "无法连接到 Orvane API";

export interface ResolvedHost {
  host: string;
  /** Set when the fallback failed; the banner shows it. */
  error?: string;
}

export interface GatewayClientOptions {
  fetch?: typeof fetch;
  wait?: Wait;
  token?: string;
  /** The gateway's port; tests move it off the agent's own. */
  port?: number;
}

type AttemptOutcome =
  | { kind: "answer"; verdict: AnswerVerdict }
  | { kind: "failed"; message: string; noConnection?: boolean };

const LOG_LIMIT = 500;

function clip(text: string): string {
  return text.length > LOG_LIMIT ? text.slice(0, LOG_LIMIT) : text;
}

function failureMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === "string" ? error : "";
}

export class GatewayClient {
  private abortController: AbortController | null = null;
  private readonly fetch: typeof fetch;
  private readonly wait: Wait;
  private readonly token: string;
  private readonly port: number;

  constructor(options: GatewayClientOptions = {}) {
    // Looked up per call so that a page-wide stand-in (tests) is honoured.
    this.fetch = options.fetch ?? ((input, init) => globalThis.fetch(input, init));
    this.wait = options.wait ?? realWait;
    this.token = options.token ?? GATEWAY_TOKEN;
    this.port = options.port ?? GATEWAY_PORT;
  }

  private authorization(): string {
    return `Bearer ${this.token}`;
  }

  /** The loopback host when the gateway answers there, else the distribution's address. */
  async resolveGatewayHost(): Promise<ResolvedHost> {
    const probeUrl = gatewayUrl(LOOPBACK_HOST, PROBE_PATH, this.port);
    if (await this.probe(probeUrl)) {
      console.log(`[Chat] Gateway answers on ${LOOPBACK_HOST}`);
      return { host: LOOPBACK_HOST };
    }
    try {
      const host = await call("get_wsl_ip");
      // No address is no fallback: the request would go to a host-less URL.
      if (typeof host !== "string" || host.trim() === "") throw new Error("get_wsl_ip returned no address");
      console.log(`[Chat] Using WSL address ${host}`);
      return { host };
    } catch (error) {
      console.error("[Chat] Failed to get WSL IP:", error);
      return { host: LOOPBACK_HOST, error: HOST_UNREACHABLE };
    }
  }

  private async probe(url: string): Promise<boolean> {
    const controller = new AbortController();
    void this.wait(PROBE_TIMEOUT_MS, controller.signal).then((elapsed) => {
      if (elapsed) controller.abort();
    });
    try {
      const response = await this.fetch(url, {
        method: "GET",
        headers: { Authorization: this.authorization() },
        signal: controller.signal,
      });
      console.log(`[Chat] Probe of ${url}: ${response.status}`);
      return response.ok;
    } catch (error) {
      console.log(`[Chat] Probe of ${url} failed:`, failureMessage(error) || error);
      return false;
    } finally {
      controller.abort();
    }
  }

  /** One exchange: up to three attempts; exactly one outcome, or none after `abort`. */
  async streamResponse(
    host: string,
    text: string,
    attachments: readonly Attachment[] | undefined,
    previousResponseId: string | undefined,
    { onContent, onComplete, onError }: ExchangeCallbacks,
  ): Promise<void> {
    const controller = new AbortController();
    this.abortController = controller;
    const { signal } = controller;
    const url = gatewayUrl(host, EXCHANGE_PATH, this.port);
    const body = JSON.stringify(buildGatewayRequest(text, attachments, previousResponseId));
    console.log(`[Chat] Sending to ${url}`);
    console.log("[Chat] Request body:", clip(body));

    try {
      for (let attempt = 1; attempt <= ATTEMPTS_PER_MESSAGE; attempt++) {
        if (attempt > 1) {
          console.log(`[Chat] Retry attempt ${attempt - 1}, waiting ${RETRY_PAUSE_MS / 1000} seconds...`);
          if (!(await this.wait(RETRY_PAUSE_MS, signal))) return;
        }
        const outcome = await this.attempt(url, body, signal);
        if (signal.aborted) return;
        if (outcome.kind === "answer") {
          const { verdict } = outcome;
          if (verdict.kind === "error") return onError(verdict.message);
          for (const part of verdict.texts) onContent(part);
          return onComplete(verdict.responseId);
        }
        const message = outcome.message || "Request failed";
        console.error(`[Chat] Attempt ${attempt} failed:`, message);
        if (attempt === ATTEMPTS_PER_MESSAGE) return onError(outcome.noConnection ? CONNECTION_FAILED : failureText(message));
      }
    } finally {
      if (this.abortController === controller) this.abortController = null;
    }
  }

  private async attempt(url: string, body: string, signal: AbortSignal): Promise<AttemptOutcome> {
    let response: Response;
    try {
      response = await this.fetch(url, {
        method: "POST",
        headers: { "Content-Type": "application/json", Authorization: this.authorization() },
        body,
        signal,
      });
    } catch (error) {
      return { kind: "failed", message: failureMessage(error), noConnection: isConnectionFailure(error) };
    }
    try {
      console.log(`[Chat] Response status: ${response.status}`);
      const answerText = await response.text();
      console.log("[Chat] Response:", clip(answerText));
      if (!response.ok) return { kind: "failed", message: errorAnswerMessage(response.status, answerText) };
      return { kind: "answer", verdict: readAnswer((JSON.parse(answerText) ?? {}) as GatewayResponse) };
    } catch (error) {
      return { kind: "failed", message: failureMessage(error) };
    }
  }

  /** Ends the running exchange, also during a pause; no callback follows. */
  abort(): void {
    this.abortController?.abort();
    this.abortController = null;
  }
}

/** One client for the page: an exchange outlives the chat page that started it. */
export const gatewayClient = new GatewayClient();
