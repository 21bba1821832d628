"""Entries of the gateway's user unit for the journal.

Under systemd the unit's output reaches the journal by itself. Inside the testbed the
distribution's journal is a folder of the testbed state that the journalctl stand-in reads,
so the gateway appends its entries there.
"""

import os
import socket
import time
from pathlib import Path


def store(unit):
    state = os.environ.get("ORVANE_TESTBED")
    distro = os.environ.get("ORVANE_TESTBED_DISTRO")
    if not state or not distro:
        return None
    return Path(state) / "distros" / distro / "journal" / (unit + ".log")


def append(unit, message, pid=None):
    path = store(unit)
    if path is None:
        return
    entry = "%s %s orvane[%d]: %s\n" % (time.strftime("%b %d %H:%M:%S"), socket.gethostname(), pid or os.getpid(), message)
    try:
        path.parent.mkdir(parents=True, exist_ok=True)
        with open(path, "a", encoding="utf-8") as f:
            f.write(entry)
    except OSError:
        pass
