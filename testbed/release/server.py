"""Stand-in for the code host's latest-release API of the agent's repository, on loopback.

server.py DIR: serves GET /repos/orvane/orvane-agent/releases/latest with the JSON of
DIR/latest.json (read anew for each request, so a test can change the release), writes the
chosen port to DIR/port and answers 404 for anything else. While DIR/stall exists it stands for
a host behind a stalled or filtered connection: it accepts each connection, reads the request,
appends its path to DIR/stalled.log and never answers.
"""

import http.server
import os
import sys
import threading

RELEASE_PATH = "/repos/orvane/orvane-agent/releases/latest"


def make_handler(folder):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            if os.path.exists(os.path.join(folder, "stall")):
                with open(os.path.join(folder, "stalled.log"), "a") as f:
                    f.write(self.path + "\n")
                threading.Event().wait()
            if self.path.split("?", 1)[0] == RELEASE_PATH:
                try:
                    with open(os.path.join(folder, "latest.json"), "rb") as f:
                        self.answer(200, f.read())
                except OSError:
                    self.answer(404, b'{\n  "message": "Not Found"\n}\n')
            else:
                self.answer(404, b'{\n  "message": "Not Found"\n}\n')

        def answer(self, status, body):
            self.send_response(status)
            self.send_header("Content-Type", "application/json; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, format, *args):
            sys.stderr.write("%s\n" % (format % args))

    return Handler


def main(folder):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(folder))
    port_file = os.path.join(folder, "port")
    with open(port_file + ".new", "w") as f:
        f.write("%d\n" % server.server_address[1])
    os.replace(port_file + ".new", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main(sys.argv[1])
