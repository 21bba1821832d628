import { createServer, type IncomingHttpHeaders, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";

export interface ReceivedRequest {
  method: string;
  path: string;
  headers: IncomingHttpHeaders;
  body: string;
}

/** How the server answers one request: a status and a body, or "hold" to never answer. */
export type ScriptedAnswer = { status: number; body?: unknown } | "hold";

/**
 * A small real HTTP server on 127.0.0.1 for the client's tests: answers from a script
 * (the last entry repeats) and keeps every request it received.
 */
export async function startTestServer(script: ScriptedAnswer[]) {
  const received: ReceivedRequest[] = [];
  const held: ServerResponse[] = [];
  let arrived: () => void = () => {};
  const server = createServer((request, response) => {
    let body = "";
    request.setEncoding("utf8");
    request.on("data", (chunk: string) => (body += chunk));
    request.on("end", () => {
      received.push({ method: request.method ?? "", path: request.url ?? "", headers: request.headers, body });
      arrived();
      const answer = script[Math.min(received.length - 1, script.length - 1)];
      if (answer === "hold") {
        held.push(response);
        return;
      }
      const text = answer.body === undefined ? "" : typeof answer.body === "string" ? answer.body : JSON.stringify(answer.body);
      response.writeHead(answer.status, { "Content-Type": "application/json" });
      response.end(text);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    port,
    received,
    /** Resolves once the server has received `count` requests. */
    requests(count: number): Promise<void> {
      return new Promise((resolve) => {
        const check = () => (received.length >= count ? resolve() : (arrived = check));
        check();
      });
    },
    close(): Promise<void> {
      for (const response of held) response.destroy();
      server.closeAllConnections();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}
