"""Where the agent keeps its files: everything lies below the agent home, ~/.orvane."""

from pathlib import Path

UNIT_NAME = "orvane-gateway"


def home():
    return Path.home()


def agent_home():
    return home() / ".orvane"


def config_file():
    return agent_home() / "config.yaml"


def env_file():
    return agent_home() / ".env"


def logs_dir():
    return agent_home() / "logs"


def skills_dir():
    return agent_home() / "skills"


def sessions_dir():
    return agent_home() / "sessions"


def gateway_pid_file():
    return agent_home() / "gateway.pid"


def unit_file():
    return home() / ".config" / "systemd" / "user" / (UNIT_NAME + ".service")


def shown(path):
    """The path as the user reads it, with the home folder written as ~."""
    text = str(path)
    base = str(home())
    return "~" + text[len(base):] if text == base or text.startswith(base + "/") else text
