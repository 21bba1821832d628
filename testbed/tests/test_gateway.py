"""The stand-in gateway: started by the agent inside the testbed, spoken to over real HTTP."""

import json
import re
import socket
import subprocess
import time
import unittest
import urllib.error
import urllib.request

from testbed_support import Testbed, free_port, requires_tools

TOKEN = "quilvo-drape-5813"


class Gateway(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bed = Testbed("installed", cls.addClassCleanup)
        # A port of its own, so that this test needs no lock on 8642.
        cls.port = free_port()
        env_file = cls.bed.agent_home / ".env"
        env_file.write_text(env_file.read_text().replace("API_SERVER_PORT=8642", "API_SERVER_PORT=%d" % cls.port))
        cls.start = cls.bed.agent("gateway start 2>&1")
        cls.switches = cls.bed.state / "gateway-switches.json"

    def setUp(self):
        self.switches.unlink(missing_ok=True)

    def call(self, method, path, body=None, token=TOKEN, headers=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request("http://127.0.0.1:%d%s" % (self.port, path), data=data, method=method)
        if token:
            request.add_header("Authorization", "Bearer " + token)
        for key, value in (headers or {}).items():
            request.add_header(key, value)
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status, dict(answer.headers), answer.read().decode()
        except urllib.error.HTTPError as e:
            return e.code, dict(e.headers), e.read().decode()

    def respond(self, body):
        status, _, text = self.call("POST", "/v1/responses", body)
        return status, (json.loads(text) if text else None)

    def test_start_reports_and_listens_with_its_own_pid(self):
        self.assertEqual(self.start.returncode, 0, self.start.stdout)
        self.assertIn("started", self.start.stdout)
        pid = re.search(r"PID (\d+)", self.start.stdout).group(1)
        again = self.bed.agent("gateway start 2>&1")
        self.assertIn("running", again.stdout)
        status = self.bed.agent("gateway status 2>/dev/null | grep -E 'Active:|running' | head -1").stdout
        self.assertIn("active (running)", status)
        listing = subprocess.run(["ss", "-tlnp"], capture_output=True, text=True).stdout
        line = next(l for l in listing.splitlines() if ":%d " % self.port in l)
        self.assertIn("pid=%s," % pid, line)

    def test_models_needs_the_bearer_token(self):
        for token, expected in ((TOKEN, 200), (None, 401), ("wrong", 401)):
            with self.subTest(token=token):
                status, _, text = self.call("GET", "/v1/models", token=token)
                self.assertEqual(status, expected)
                if status == 200:
                    self.assertEqual(json.loads(text)["data"][0]["id"], "orvane-agent")

    def test_cors_preflight_and_answer_headers(self):
        origin = {"Origin": "http://tauri.localhost"}
        status, headers, _ = self.call("OPTIONS", "/v1/responses", token=None, headers=dict(
            origin, **{"Access-Control-Request-Method": "POST",
                       "Access-Control-Request-Headers": "authorization,content-type"}))
        self.assertEqual(status, 204)
        self.assertEqual(headers["Access-Control-Allow-Origin"], "http://tauri.localhost")
        self.assertIn("POST", headers["Access-Control-Allow-Methods"])
        self.assertIn("authorization", headers["Access-Control-Allow-Headers"].lower())
        _, headers, _ = self.call("GET", "/v1/models", headers=origin)
        self.assertEqual(headers["Access-Control-Allow-Origin"], "http://tauri.localhost")

    def test_completed_answers_chain_by_previous_response_id(self):
        status, first = self.respond({"model": "orvane-agent", "input": "你好", "stream": False})
        self.assertEqual(status, 200)
        self.assertEqual(first["status"], "completed")
        self.assertTrue(first["id"].startswith("resp_"))
        [message] = first["output"]
        self.assertEqual((message["type"], message["content"][0]["type"]), ("message", "output_text"))
        self.assertIn("turn 1", message["content"][0]["text"])
        parts = [{"type": "text", "text": "more"}, {"type": "image", "data": "AAAA", "mimeType": "image/png"},
                 {"type": "text", "text": "[文件: a.txt]\nQUJD"}]
        status, second = self.respond({"model": "orvane-agent", "input": parts,
                                       "previous_response_id": first["id"], "stream": False})
        text = second["output"][0]["content"][0]["text"]
        self.assertEqual(second["previous_response_id"], first["id"])
        self.assertIn("turn 2", text)
        self.assertIn("image image/png", text)
        self.assertIn("file a.txt", text)
        work = self.bed.wsl("tail -20 ~/.orvane/logs/agent.log | grep -E 'tool_call|Executing'").stdout
        self.assertIn("tool_call", work)

    def test_switches(self):
        cases = [
            ({"error_status": 502, "error_body": ""}, 502, lambda body: self.assertIsNone(body)),
            ({"error_status": 500}, 500, lambda body: self.assertIn("message", body["error"])),
            ({"invalid_api_key": True}, 401, lambda body: self.assertIn("invalid_api_key", body["error"]["message"])),
            ({"unsupported_model": "gpt-x"}, 400,
             lambda body: self.assertRegex(body["error"]["message"], r"model `gpt-x`.*is not supported")),
            ({"response_status": "in_progress"}, 200,
             lambda body: self.assertEqual((body["status"], "error" in body), ("in_progress", False))),
            ({"response_status": "failed", "response_error": "boom"}, 200,
             lambda body: self.assertEqual(body["error"]["message"], "boom")),
            ({"reply_parts": ["a", "b"]}, 200,
             lambda body: self.assertEqual([p["text"] for p in body["output"][0]["content"]], ["a", "b"])),
        ]
        for switches, status, check in cases:
            with self.subTest(switches):
                self.switches.write_text(json.dumps(switches))
                got, body = self.respond({"model": "orvane-agent", "input": "x"})
                self.assertEqual(got, status)
                check(body)

    def test_slow_switch_delays_the_answer(self):
        self.switches.write_text(json.dumps({"delay_seconds": 0.6}))
        began = time.monotonic()
        status, _ = self.respond({"model": "orvane-agent", "input": "x"})
        self.assertEqual(status, 200)
        self.assertGreaterEqual(time.monotonic() - began, 0.6)

    def test_bad_requests(self):
        for body in ({"model": "orvane-agent"}, {"input": 5}, {"input": [{"type": "audio"}]}):
            with self.subTest(body):
                self.assertEqual(self.respond(body)[0], 400)


@requires_tools("ss")
class Lifecycle(unittest.TestCase):
    def setUp(self):
        self.bed = Testbed("installed", self.addCleanup)
        self.port = free_port()
        env_file = self.bed.agent_home / ".env"
        env_file.write_text(env_file.read_text().replace("API_SERVER_PORT=8642", "API_SERVER_PORT=%d" % self.port))

    def listening(self):
        return ":%d " % self.port in subprocess.run(["ss", "-tln"], capture_output=True, text=True).stdout

    def test_stop_restart_and_scenario_switch(self):
        self.assertIn("started", self.bed.agent("gateway start 2>&1").stdout)
        self.assertIn("started", self.bed.agent("gateway restart 2>&1").stdout)
        self.assertTrue(self.listening())
        self.assertIn("stopped", self.bed.agent("gateway stop 2>&1").stdout)
        self.assertFalse(self.listening())
        self.assertIn("inactive", self.bed.agent("gateway stop 2>&1").stdout)
        self.assertIn("Active: inactive (dead)", self.bed.agent("gateway status").stdout)

        self.bed.agent("gateway start 2>&1")
        subprocess.run(["bash", "-c", '"$ORVANE_TESTBED_ROOT/scenario" installed'], env=self.bed.env, check=True)
        deadline = time.monotonic() + 5
        while self.listening() and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertFalse(self.listening())

    def test_start_fails_when_the_port_is_taken(self):
        with socket.socket() as holder:
            holder.bind(("127.0.0.1", self.port))
            holder.listen()
            done = self.bed.agent("gateway start 2>&1")
        self.assertNotEqual(done.returncode, 0)
        self.assertNotIn("started", done.stdout)
        self.assertNotIn("running", done.stdout)

    def test_listens_only_at_the_address_a_test_chooses(self):
        # Set where the back end runs wsl: it must reach the gateway through the stand-ins.
        self.bed.env["ORVANE_TESTBED_GATEWAY_HOST"] = "127.0.0.2"
        self.assertIn("API server: http://127.0.0.2:%d" % self.port, self.bed.agent("gateway start 2>&1").stdout)
        socket.create_connection(("127.0.0.2", self.port), timeout=5).close()
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", self.port), timeout=5)

    def test_install_enables_the_user_unit_and_journal_modes(self):
        done = self.bed.agent("gateway install 2>&1")
        self.assertIn("installed", done.stdout)
        self.assertIn("enabled", self.bed.wsl("systemctl --user is-enabled orvane-gateway").stdout)
        self.bed.agent("gateway start 2>&1")
        self.bed.agent("gateway stop 2>&1")
        logs = "journalctl --user -u orvane-gateway -n 50 --no-pager 2>/dev/null || echo FROM-FILE"
        self.assertIn("orvane[", self.bed.wsl(logs).stdout)
        (self.bed.state / "distros" / "Ubuntu" / "no-user-journal").touch()
        self.assertIn("FROM-FILE", self.bed.wsl(logs).stdout)


if __name__ == "__main__":
    unittest.main()
