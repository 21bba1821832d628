"""The gateway process: its pid files and whether it runs."""

import os
from pathlib import Path

from .. import paths


def testbed_pid_file():
    """A copy of the pid in the testbed's run folder, so that a change of scenario ends the gateway."""
    state = os.environ.get("ORVANE_TESTBED")
    if not state:
        return None
    return Path(state) / "run" / ("gateway-%s.pid" % (os.environ.get("ORVANE_TESTBED_DISTRO") or "host"))


def is_gateway(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            words = f.read().split(b"\0")
    except OSError:
        return False
    return b"gateway" in words and b"run" in words


def running_pid():
    try:
        pid = int(paths.gateway_pid_file().read_text().strip())
    except (OSError, ValueError):
        return None
    return pid if is_gateway(pid) else None


def started_at():
    try:
        return paths.gateway_pid_file().stat().st_mtime
    except OSError:
        return None


def record(pid):
    for path in (paths.gateway_pid_file(), testbed_pid_file()):
        if path is not None:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("%d\n" % pid)


def forget(pid):
    for path in (paths.gateway_pid_file(), testbed_pid_file()):
        try:
            if path is not None and path.read_text().strip() == str(pid):
                path.unlink()
        except OSError:
            pass
