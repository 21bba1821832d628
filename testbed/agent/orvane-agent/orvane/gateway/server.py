"""The gateway's HTTP API: GET /v1/models and POST /v1/responses on settings.HOST (127.0.0.1)."""

import json
import logging
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from .. import __version__, config, logs
from . import responses, settings

log = logging.getLogger("gateway")


class GatewayServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, token, model):
        super().__init__(address, Handler)
        self.token = token
        self.model = model
        self.turns = {}
        self.lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "orvane-gateway/" + __version__

    def log_message(self, fmt, *args):
        log.info("%s %s", self.address_string(), fmt % args)

    # -- answers
    def _cors(self):
        origin = self.headers.get("Origin")
        self.send_header("Access-Control-Allow-Origin", origin or "*")
        self.send_header("Vary", "Origin")

    def _send(self, status, body):
        if isinstance(body, (dict, list)):
            data = json.dumps(body, ensure_ascii=False).encode("utf-8")
            kind = "application/json"
        else:
            data = str(body).encode("utf-8")
            kind = "text/plain; charset=utf-8"
        self.send_response(status)
        self._cors()
        if data:
            self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def _authorised(self):
        if self.headers.get("Authorization", "") == "Bearer " + self.server.token:
            return True
        self._send(401, responses.error_body("Invalid API key", code="invalid_api_key"))
        return False

    def _path(self):
        return self.path.split("?", 1)[0].rstrip("/") or "/"

    # -- verbs
    def do_OPTIONS(self):
        self.send_response(204)
        self._cors()
        self.send_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS")
        self.send_header("Access-Control-Allow-Headers",
                         self.headers.get("Access-Control-Request-Headers") or "Authorization, Content-Type")
        self.send_header("Access-Control-Max-Age", "600")
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        path = self._path()
        if path == "/health":
            return self._send(200, {"status": "ok"})
        if path == "/v1/models":
            if self._authorised():
                self._send(200, {"object": "list", "data": [
                    {"id": "orvane-agent", "object": "model", "created": 0, "owned_by": "orvane"}]})
            return None
        return self._send(404, responses.error_body("Not found: " + path))

    def do_POST(self):
        path = self._path()
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        if path != "/v1/responses":
            return self._send(404, responses.error_body("Not found: " + path))
        if not self._authorised():
            return None
        try:
            self._send(200, self._answer(raw))
        except responses.Failure as failure:
            log.warning("request failed with status %d", failure.status)
            self._send(failure.status, failure.body)

    def _answer(self, raw):
        try:
            request = json.loads(raw.decode("utf-8"))
        except ValueError:
            raise responses.Failure(400, responses.error_body("the body is not valid JSON")) from None
        if not isinstance(request, dict) or "input" not in request:
            raise responses.Failure(400, responses.error_body("'input' is required"))
        text, attachments = responses.read_input(request["input"])
        previous = request.get("previous_response_id")
        switches = settings.switches()

        logs.agent("Processing request (model %s)" % self.server.model)
        logs.agent("tool_call memory_search", name="orvane.tools")
        delay = float(switches.get("delay_seconds") or 0)
        time.sleep(delay / 2)
        logs.agent("Executing tool: memory_search", name="orvane.tools")
        time.sleep(delay / 2)

        failure = responses.switched_failure(switches, request.get("model"))
        if failure is not None:
            logs.agent("Request failed with status %d" % failure.status, level="ERROR")
            raise failure
        if switches.get("response_status"):
            return responses.unfinished(request, str(switches["response_status"]), switches.get("response_error"))

        with self.server.lock:
            turn = self.server.turns.get(previous, 0) + 1 if previous else 1
        parts = switches.get("reply_parts") or [responses.reply(text, attachments, turn)]
        answer = responses.completed(request, [str(p) for p in parts], previous, len(text.split()))
        with self.server.lock:
            self.server.turns[answer["id"]] = turn
        logs.agent("Response %s completed" % answer["id"])
        return answer


def serve(port, token):
    """Listens on settings.HOST:port until shut down. Raises OSError when the port cannot be had."""
    try:
        model = config.model_name(config.load())
    except config.ConfigError:
        model = "unknown"
    return GatewayServer((settings.HOST, port), token, model)
