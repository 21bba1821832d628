// The client runs against a real HTTP server on 127.0.0.1 (the port is the test's own);
// pauses and the probe's time-out go through a recorded stand-in instead of real waiting.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installHost } from "../../test/host";
import { GatewayClient, HOST_UNREACHABLE } from "./GatewayClient";
import { CONNECTION_FAILED, INVALID_KEY } from "./failure";
import { startTestServer, type ScriptedAnswer } from "../../test/gatewayServer";
import type { Attachment } from "./types";

const TOKEN = "test-token-7731";

type Server = Awaited<ReturnType<typeof startTestServer>>;
let server: Server | undefined;

function completed(id: string, content: unknown[], extraItems: unknown[] = []) {
  return { id, status: "completed", output: [...extraItems, { type: "message", content }] };
}

/** A client on the test server whose pauses are recorded and end at once (or as the test says). */
async function setUp(script: ScriptedAnswer[], onPause?: (client: GatewayClient) => void) {
  server = await startTestServer(script);
  const pauses: number[] = [];
  const client: GatewayClient = new GatewayClient({
    token: TOKEN,
    port: server.port,
    wait: async (ms, signal) => {
      pauses.push(ms);
      onPause?.(client);
      return !signal?.aborted;
    },
  });
  const events: Array<[string, string]> = [];
  const callbacks = {
    onContent: (text: string) => events.push(["content", text]),
    onComplete: (id: string) => events.push(["complete", id]),
    onError: (message: string) => events.push(["error", message]),
  };
  const send = (text: string, attachments?: Attachment[], previous?: string) =>
    client.streamResponse("127.0.0.1", text, attachments, previous, callbacks);
  return { server, client, pauses, events, send };
}

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(async () => {
  await server?.close();
  server = undefined;
});

describe("GatewayClient exchange against an HTTP server", () => {
  it("posts the body with the bearer token and leaves out a missing previous id", async () => {
    const { server, events, send } = await setUp([{ status: 200, body: completed("resp_1", [{ type: "output_text", text: "hello" }]) }]);
    await send("hi");

    const [request] = server.received;
    expect(request).toMatchObject({ method: "POST", path: "/v1/responses" });
    expect(request.headers.authorization).toBe(`Bearer ${TOKEN}`);
    expect(request.headers["content-type"]).toBe("application/json");
    expect(request.body).toBe('{"model":"orvane-agent","input":"hi","stream":false}');
    expect(events).toEqual([["content", "hello"], ["complete", "resp_1"]]);
  });

  it("sends the previous id between input and stream", async () => {
    const { server, send } = await setUp([{ status: 200, body: completed("resp_2", []) }]);
    await send("again", undefined, "resp_1");
    expect(server.received[0].body).toBe('{"model":"orvane-agent","input":"again","previous_response_id":"resp_1","stream":false}');
  });

  it("calls onContent once per non-empty output_text part of message items, then onComplete", async () => {
    const content = [
      { type: "output_text", text: "one" },
      { type: "refusal", text: "skipped" },
      { type: "output_text", text: "" },
      { type: "output_text", text: "two" },
    ];
    const reasoning = { type: "reasoning", content: [{ type: "output_text", text: "hidden" }] };
    const { events, send } = await setUp([{ status: 200, body: completed("resp_3", content, [reasoning]) }]);
    await send("hi");
    expect(events).toEqual([["content", "one"], ["content", "two"], ["complete", "resp_3"]]);
  });

  it("completes without content when a completed answer has no output_text", async () => {
    const { events, send } = await setUp([{ status: 200, body: completed("resp_4", []) }]);
    await send("hi");
    expect(events).toEqual([["complete", "resp_4"]]);
  });

  it.each([
    ["no error", { id: "r", status: "in_progress", output: [] }, "Unexpected response format"],
    ["completed without output", { id: "r", status: "completed" }, "Unexpected response format"],
    ["an error message", { status: "failed", error: { message: "agent crashed" } }, "agent crashed"],
    ["an empty error message", { status: "failed", error: { message: "" } }, "Unknown error"],
    ["a JSON null", null, "Unexpected response format"],
  ])("ends a 2xx answer that is not completed (%s) at once, without a retry", async (_, body, message) => {
    const { server, pauses, events, send } = await setUp([{ status: 200, body: body === null ? "null" : body }]);
    await send("hi");
    expect(events).toEqual([["error", message]]);
    expect(server.received).toHaveLength(1);
    expect(pauses).toEqual([]);
  });

  it.each([
    ["invalid_api_key in error.message", 401, { error: { message: "Incorrect API key provided (invalid_api_key)" } }, INVALID_KEY],
    ["invalid access token", 403, { error: { message: "invalid access token" } }, INVALID_KEY],
    ["an unsupported model", 400, { error: { message: "The model `gpt-x` is not supported" } }, '模型 "gpt-x" 不支持，请前往 AI 配置页面更换模型'],
    ["an empty body", 502, "", "API error 502"],
    ["a body that is not JSON", 500, "<html>oops</html>", "API error 500"],
    ["JSON without error.message", 503, { detail: "busy" }, '{"detail":"busy"}'],
    ["a plain gateway message", 500, { error: { message: "disk full" } }, "disk full"],
  ])("tries three times, 3 seconds apart, and reports %s", async (_, status, body, message) => {
    const { server, pauses, events, send } = await setUp([{ status, body }]);
    await send("hi");
    expect(server.received).toHaveLength(3);
    expect(pauses).toEqual([3000, 3000]);
    expect(events).toEqual([["error", message]]);
  });

  it("succeeds on a later attempt after a failed one", async () => {
    const { server, events, send } = await setUp([{ status: 502 }, { status: 200, body: completed("resp_5", [{ type: "output_text", text: "ok" }]) }]);
    await send("hi");
    expect(server.received).toHaveLength(2);
    expect(events).toEqual([["content", "ok"], ["complete", "resp_5"]]);
  });

  it("retries a 2xx answer that is not JSON and reports the reader's message", async () => {
    const { server, events, send } = await setUp([{ status: 200, body: "not json" }]);
    await send("hi");
    expect(server.received).toHaveLength(3);
    expect(events).toHaveLength(1);
    expect(events[0][0]).toBe("error");
    expect(events[0][1]).toMatch(/JSON/);
  });

  it("stops silently when aborted during the pause", async () => {
    const { server, pauses, events, send } = await setUp([{ status: 502 }], (client) => client.abort());
    await send("hi");
    expect(server.received).toHaveLength(1);
    expect(pauses).toEqual([3000]);
    expect(events).toEqual([]);
  });

  it("stops silently when aborted while the request is in flight", async () => {
    const { server, client, events, send } = await setUp(["hold"]);
    const exchange = send("hi");
    await server.requests(1);
    client.abort();
    await exchange;
    expect(server.received).toHaveLength(1);
    expect(events).toEqual([]);
  });

  it("never writes the token to the console", async () => {
    const lines: unknown[][] = [];
    for (const level of ["log", "info", "warn", "error", "debug"] as const) {
      vi.spyOn(console, level).mockImplementation((...args: unknown[]) => void lines.push(args));
    }
    const { send } = await setUp([{ status: 401, body: { error: { message: "invalid_api_key" } } }]);
    await send("hi");
    expect(lines.length).toBeGreaterThan(0);
    expect(JSON.stringify(lines)).not.toContain(TOKEN);
  });
});

describe("GatewayClient without a gateway", () => {
  it("reports the connection text after three refused attempts and two pauses", async () => {
    const pauses: number[] = [];
    // The browser's wording for a refused connection; Node's fetch words it differently.
    const fetch = vi.fn(async () => {
      throw new TypeError("Failed to fetch");
    });
    const client = new GatewayClient({ fetch, wait: async (ms) => (pauses.push(ms), true) });
    const onError = vi.fn();
    await client.streamResponse("127.0.0.1", "hi", undefined, undefined, { onContent: vi.fn(), onComplete: vi.fn(), onError });
    expect(fetch).toHaveBeenCalledTimes(3);
    expect(pauses).toEqual([3000, 3000]);
    expect(onError.mock.calls).toEqual([[CONNECTION_FAILED]]);
  });

  /** Three attempts that all fail with `failure`; the text the user is shown. */
  async function failedThreeTimes(failure: () => unknown) {
    const fetch = vi.fn(async () => {
      throw failure();
    });
    const client = new GatewayClient({ fetch, wait: async () => true });
    const onError = vi.fn();
    await client.streamResponse("127.0.0.1", "hi", undefined, undefined, { onContent: vi.fn(), onComplete: vi.fn(), onError });
    expect(fetch).toHaveBeenCalledTimes(3);
    return onError.mock.calls;
  }

  it.each([
    // WebKitGTK rejects a refused connection with its own wording, in either form.
    ["WebKit's privacy wording", () => new TypeError("Load failed")],
    ["WebKitGTK's network error", () => new TypeError("Could not connect to 127.0.0.1: Connection refused")],
    ["Chromium's error code in a plain error", () => new Error("net::ERR_CONNECTION_REFUSED")],
  ])("reads %s as no connection", async (_, failure) => {
    expect(await failedThreeTimes(failure)).toEqual([[CONNECTION_FAILED]]);
  });

  it.each([
    ["an error that is not the network's", () => new Error("socket hang up"), "socket hang up"],
    // An abort by another signal than the exchange's own: not a refused connection.
    [
      "a foreign abort",
      () => Object.assign(new TypeError("The operation was aborted."), { name: "AbortError" }),
      "The operation was aborted.",
    ],
  ])("passes %s on unchanged", async (_, failure, text) => {
    expect(await failedThreeTimes(failure)).toEqual([[text]]);
  });

  it("reads a real refused connection as no connection, whatever the engine's wording", async () => {
    // A port where nothing listens: Node's fetch says "fetch failed", in a TypeError.
    const probe = await startTestServer([{ status: 200 }]);
    const port = probe.port;
    await probe.close();
    const client = new GatewayClient({ port, wait: async () => true });
    const onError = vi.fn();
    await client.streamResponse("127.0.0.1", "hi", undefined, undefined, { onContent: vi.fn(), onComplete: vi.fn(), onError });
    expect(onError.mock.calls).toEqual([[CONNECTION_FAILED]]);
  });
});

describe("resolveGatewayHost", () => {
  /** A probe whose 3-second time-out elapses only when the test says so. */
  function probingClient(port: number) {
    const timeouts: number[] = [];
    let elapse: () => void = () => {};
    const client = new GatewayClient({
      token: TOKEN,
      port,
      wait: (ms, signal) =>
        new Promise((resolve) => {
          timeouts.push(ms);
          elapse = () => resolve(true);
          signal?.addEventListener("abort", () => resolve(false));
        }),
    });
    return { client, timeouts, elapse: () => elapse() };
  }

  it("keeps the loopback host when the gateway answers there, with the bearer token", async () => {
    server = await startTestServer([{ status: 200, body: { data: [] } }]);
    const host = installHost({});
    const { client, timeouts } = probingClient(server.port);

    expect(await client.resolveGatewayHost()).toEqual({ host: "localhost" });
    expect(server.received[0]).toMatchObject({ method: "GET", path: "/v1/models" });
    expect(server.received[0].headers.authorization).toBe(`Bearer ${TOKEN}`);
    expect(timeouts).toEqual([3000]);
    expect(host.calls()).toEqual([]);
  });

  it.each([
    ["a 401", [{ status: 401, body: { error: { message: "invalid_api_key" } } }] as ScriptedAnswer[]],
    ["a 500", [{ status: 500 }] as ScriptedAnswer[]],
  ])("falls back to the distribution's address after %s", async (_, script) => {
    server = await startTestServer(script);
    const host = installHost({ get_wsl_ip: "172.22.3.4" });
    const { client } = probingClient(server.port);
    expect(await client.resolveGatewayHost()).toEqual({ host: "172.22.3.4" });
    expect(host.callsOf("get_wsl_ip")).toEqual([["get_wsl_ip", {}]]);
  });

  it("falls back when the probe times out", async () => {
    server = await startTestServer(["hold"]);
    installHost({ get_wsl_ip: "172.22.3.4" });
    const { client, elapse } = probingClient(server.port);
    const resolving = client.resolveGatewayHost();
    await server.requests(1);
    elapse();
    expect(await resolving).toEqual({ host: "172.22.3.4" });
  });

  it.each([
    [
      "the address cannot be read",
      () => {
        throw "no distribution";
      },
    ],
    // An empty answer is no address: the chat would otherwise post to "http://:8642".
    ["the answer is empty", ""],
    ["the answer is blank", " \n"],
  ])("keeps the loopback host with the banner text when nothing answers and %s", async (_, answer) => {
    const closed = await startTestServer([{ status: 200 }]);
    await closed.close();
    const host = installHost({ get_wsl_ip: answer });
    const { client } = probingClient(closed.port);
    expect(await client.resolveGatewayHost()).toEqual({ host: "localhost", error: HOST_UNREACHABLE });
    expect(host.callsOf("get_wsl_ip")).toHaveLength(1);
  });
});
