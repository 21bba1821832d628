"""Shared helpers of the testbed's own tests: a fresh state directory per test, commands run
inside its distribution through the wsl stand-in, and the stand-in agent's sources."""

import shutil
import socket
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TESTBED = Path(__file__).resolve().parent.parent
AGENT_TREE = TESTBED / "agent" / "orvane-agent"
ACTIVATE_VENV = "source ~/.orvane/orvane-agent/.venv/bin/activate && "


def agent_import_path():
    """Makes the agent's sources and its two vendored modules importable in this process."""
    for path in (AGENT_TREE, AGENT_TREE / "vendor" / "pyyaml", AGENT_TREE / "vendor" / "openai"):
        if str(path) not in sys.path:
            sys.path.insert(0, str(path))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Testbed:
    """An activated testbed state directory laid out as SCENARIO; `on_cleanup` (a test's
    addCleanup or a class's addClassCleanup) gets the call that stops its processes and removes it."""

    def __init__(self, scenario, on_cleanup):
        self.state = Path(tempfile.mkdtemp(prefix="orvane-testbed-"))
        on_cleanup(self.close)
        out = subprocess.run(
            ["bash", "-c", '. "$1/activate" "$2" "$3" >/dev/null && env -0', "_", str(TESTBED), str(self.state), scenario],
            check=True, capture_output=True)
        self.env = dict(item.split("=", 1) for item in out.stdout.decode().split("\0") if "=" in item)

    @property
    def home(self):
        return self.state / "distros" / "Ubuntu" / "home"

    @property
    def agent_home(self):
        return self.home / ".orvane"

    def wsl(self, command, input=None, check=False, timeout=60):
        done = subprocess.run(["wsl", "-d", "Ubuntu", "-e", "bash", "-c", command], env=self.env, input=input,
                              capture_output=True, text=True, timeout=timeout)
        if check and done.returncode != 0:
            raise AssertionError("%s failed (%d): %s%s" % (command, done.returncode, done.stdout, done.stderr))
        return done

    def agent(self, words, input=None):
        return self.wsl(ACTIVATE_VENV + "orvane " + words, input=input)

    def close(self):
        # Ends what the stand-ins started here and waits for it, then removes the folder.
        subprocess.run([str(TESTBED / "stop")], env=self.env, check=False)
        shutil.rmtree(self.state, ignore_errors=True)


def requires_tools(*names):
    missing = [n for n in names if shutil.which(n) is None]
    return unittest.skipIf(missing, "missing tools: " + ", ".join(missing))
