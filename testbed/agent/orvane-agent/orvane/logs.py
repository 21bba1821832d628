"""The agent's log file, logs/agent.log, which shows what the agent is working on."""

import time

from . import paths


def stamp():
    now = time.time()
    return time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(now)) + ",%03d" % int((now % 1) * 1000)


def line(level, name, message):
    return "%s %s %s: %s" % (stamp(), level, name, message)


def agent(message, level="INFO", name="orvane.agent"):
    try:
        paths.logs_dir().mkdir(parents=True, exist_ok=True)
        with open(paths.logs_dir() / "agent.log", "a", encoding="utf-8") as f:
            f.write(line(level, name, message) + "\n")
    except OSError:
        pass
