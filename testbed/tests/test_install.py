"""Installing the published agent offline, as the installer does, and the AI connection test's
two modules against the stand-in model endpoint."""

import json
import subprocess
import textwrap
import unittest

from testbed_support import TESTBED, Testbed

# Asks a closed loopback port instead of any package index: an install that needs one fails fast.
NO_INDEX = "export PIP_INDEX_URL=http://127.0.0.1:9/simple; "

PROBE = textwrap.dedent('''
    import json, os, yaml
    from openai import OpenAI
    conf = yaml.safe_load(open(os.path.expanduser("~/.orvane/config.yaml")))["model"]
    try:
        client = OpenAI(api_key="sk-testbed", base_url=conf.get("base_url"))
        answer = client.chat.completions.create(model=conf["default"], max_tokens=5,
                                                messages=[{"role": "user", "content": "Say OK"}])
        print(json.dumps({"ok": answer.choices[0].message.content}))
    except Exception as e:
        print(json.dumps({"error": str(e)}))
''')


class OfflineInstall(unittest.TestCase):
    def test_fresh_clone_installs_with_no_index(self):
        bed = Testbed("fresh", self.addCleanup)
        url = bed.env["ORVANE_AGENT_REPO_URL"]
        steps = [
            "mkdir -p ~/.orvane; cd ~/.orvane; git clone --depth 1 '%s' orvane-agent 2>&1" % url,
            "cd ~/.orvane/orvane-agent; python3 -m venv .venv 2>&1",
            NO_INDEX + "cd ~/.orvane/orvane-agent; source .venv/bin/activate; pip install -e '.[all]' 2>&1",
        ]
        for step in steps:
            bed.wsl(step, check=True, timeout=300)
        version = bed.wsl("cd ~/.orvane/orvane-agent; source .venv/bin/activate; python -m orvane --version", check=True)
        self.assertRegex(version.stdout, r"(^|\s)v\d+\.\d+\.\d+\s*$")
        sdk = bed.wsl("source ~/.orvane/orvane-agent/.venv/bin/activate && pip show openai 2>/dev/null "
                      "| grep Version | cut -d' ' -f2").stdout.strip()
        self.assertTrue(sdk)
        self.assertEqual(bed.wsl("test -f $HOME/.orvane/orvane-agent/.venv/bin/orvane && echo yes").stdout, "yes\n")


class ModelEndpoint(unittest.TestCase):
    def test_client_and_yaml_reader_against_the_endpoint(self):
        bed = Testbed("installed", self.addCleanup)
        endpoint = str(TESTBED / "agent" / "model-endpoint")
        url = subprocess.run([endpoint, "start"], env=bed.env, capture_output=True, text=True, check=True).stdout.strip()
        config = bed.agent_home / "config.yaml"
        config.write_text(config.read_text().replace(
            "  provider: openrouter\n", '  provider: custom\n  base_url: "%s"\n' % url))
        (bed.state / "probe.py").write_text(PROBE)
        cases = [
            ({}, lambda r: self.assertEqual(r, {"ok": "OK"})),
            ({"mode": "invalid_key"}, lambda r: self.assertIn("invalid_api_key", r["error"])),
            # A key list: the probe's own key passes, any other list refuses it.
            ({"accepted_keys": ["sk-testbed"]}, lambda r: self.assertEqual(r, {"ok": "OK"})),
            ({"accepted_keys": ["sk-other"]}, lambda r: self.assertIn("invalid_api_key", r["error"])),
            ({"mode": "unsupported_model"},
             lambda r: self.assertRegex(r["error"], r"model `openrouter/anthropic/claude-sonnet-4` is not supported")),
        ]
        for switches, check in cases:
            with self.subTest(switches):
                (bed.state / "model-switches.json").write_text(json.dumps(switches))
                done = bed.wsl(
                    "source ~/.orvane/orvane-agent/.venv/bin/activate && python3 '%s'" % (bed.state / "probe.py"),
                    check=True)
                check(json.loads(done.stdout))
        subprocess.run([endpoint, "stop"], env=bed.env, check=True)
        config.write_text(config.read_text().replace(url, "http://127.0.0.1:9/v1"))
        done = bed.wsl("source ~/.orvane/orvane-agent/.venv/bin/activate && python3 '%s'" % (bed.state / "probe.py"))
        self.assertEqual(json.loads(done.stdout), {"error": "Connection error."})


if __name__ == "__main__":
    unittest.main()
