"""What the gateway takes from the agent's files and its environment."""

import json
import os
from pathlib import Path

from .. import envfile

DEFAULT_PORT = 8642
DEFAULT_TOKEN = "quilvo-drape-5813"
# The loopback address unless a test puts the gateway at another one (e.g. the distribution's
# address in a network namespace of its own, where localhost does not reach it).
HOST = os.environ.get("ORVANE_TESTBED_GATEWAY_HOST") or "127.0.0.1"


class Settings:
    def __init__(self, enabled, port, token):
        self.enabled = enabled
        self.port = port
        self.token = token

    @property
    def url(self):
        return "http://%s:%d" % (HOST, self.port)


def load():
    env = envfile.read()
    enabled = env.get("API_SERVER_ENABLED", "").lower() == "true"
    try:
        port = int(env.get("API_SERVER_PORT", DEFAULT_PORT))
    except ValueError:
        port = DEFAULT_PORT
    return Settings(enabled, port, os.environ.get("ORVANE_GATEWAY_TOKEN") or DEFAULT_TOKEN)


def switches():
    """Behaviour switches of the testbed ($ORVANE_TESTBED/gateway-switches.json), read per request."""
    state = os.environ.get("ORVANE_TESTBED")
    if not state:
        return {}
    try:
        with open(Path(state) / "gateway-switches.json", encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError):
        return {}
    return data if isinstance(data, dict) else {}
