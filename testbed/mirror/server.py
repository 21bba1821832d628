"""Stand-in skills catalogue mirror: HTTPS on loopback with the testbed's own CA.

GET /v1/skills?page=P&size=S[&search=TEXT] answers {"Skills": [...], "Total": N} from
catalogue.json, filtered by the search (case-insensitive, in slug, name and description).
Switches, read from STATE/switches.json on every request:
  {"status": 404}            answer that status with a small JSON body
  {"body": "oops"}           answer 200 with this raw body
  {"answer": {...}}          answer 200 with this JSON document
  {"delay": 45}              wait this many seconds before answering
Every request target is appended to STATE/requests.log, one per line.
"""
import json
import os
import ssl
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

HERE = os.path.dirname(os.path.abspath(__file__))


def load_json(path, default):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return default


def number(query, key, default):
    try:
        return int(query.get(key, [str(default)])[0])
    except ValueError:
        return default


def catalogue_page(query):
    items = load_json(os.path.join(HERE, "catalogue.json"), [])
    search = query.get("search", [""])[0].strip().lower()
    if search:
        items = [
            item for item in items
            if any(search in str(item.get(k, "")).lower()
                   for k in ("Slug", "slug", "Name", "name", "Description", "description"))
        ]
    page = max(number(query, "page", 1), 1)
    size = max(number(query, "size", 20), 0)
    start = (page - 1) * size
    return {"Skills": items[start:start + size], "Total": len(items)}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    state = "."

    def log_message(self, fmt, *args):
        pass

    def send(self, status, body, content_type="application/json"):
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        with open(os.path.join(self.state, "requests.log"), "a", encoding="utf-8") as log:
            log.write(self.path + "\n")
        switches = load_json(os.path.join(self.state, "switches.json"), {})
        if switches.get("delay"):
            time.sleep(float(switches["delay"]))
        url = urlsplit(self.path)
        if url.path != "/v1/skills":
            self.send(404, json.dumps({"error": "not found"}))
        elif "status" in switches:
            self.send(int(switches["status"]), json.dumps({"error": "switched"}))
        elif "body" in switches:
            self.send(200, switches["body"], "text/plain")
        elif "answer" in switches:
            self.send(200, json.dumps(switches["answer"], ensure_ascii=False))
        else:
            page = catalogue_page(parse_qs(url.query, keep_blank_values=True))
            self.send(200, json.dumps(page, ensure_ascii=False))


def main():
    state = sys.argv[1]
    Handler.state = state
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(state, "server.pem"), os.path.join(state, "server.key"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    port_file = os.path.join(state, "port")
    with open(port_file + ".new", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(port_file + ".new", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
