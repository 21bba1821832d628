"""`orvane gateway start|stop|restart|status|install|run`."""

import logging
import os
import signal
import subprocess
import sys
import threading
import time

from .. import __version__, journal, logs, paths
from . import process, settings

UNIT = paths.UNIT_NAME
START_WAIT_SECONDS = 10


def _tail(path, count):
    try:
        return path.read_text(encoding="utf-8", errors="replace").splitlines()[-count:]
    except OSError:
        return []


def start(args=None):
    pid = process.running_pid()
    if pid:
        print("✓ Gateway is already running (PID %d)" % pid)
        return 0
    conf = settings.load()
    paths.logs_dir().mkdir(parents=True, exist_ok=True)
    out = open(paths.logs_dir() / "gateway.log", "a")
    err = open(paths.logs_dir() / "gateway.err.log", "a")
    try:
        child = subprocess.Popen([sys.executable, "-m", "orvane", "gateway", "run"], stdin=subprocess.DEVNULL,
                                 stdout=out, stderr=err, cwd=str(paths.agent_home()), start_new_session=True)
    finally:
        out.close()
        err.close()
    deadline = time.monotonic() + START_WAIT_SECONDS
    while time.monotonic() < deadline:
        if child.poll() is not None:
            break
        if process.running_pid() == child.pid:
            print("✓ Gateway started (PID %d)" % child.pid)
            if conf.enabled:
                print("  API server: %s" % conf.url)
            else:
                print("  API server off (API_SERVER_ENABLED is not true in %s)" % paths.shown(paths.env_file()))
            print("  Logs: %s" % paths.shown(paths.logs_dir() / "gateway.log"))
            return 0
        time.sleep(0.05)
    if child.poll() is None:
        child.terminate()
    print("✗ Gateway failed to come up (exit code %s)." % child.poll())
    for line in _tail(paths.logs_dir() / "gateway.err.log", 5):
        print("  " + line)
    return 1


def _stop_quietly():
    pid = process.running_pid()
    if not pid:
        return None
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return pid
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline and process.is_gateway(pid):
        time.sleep(0.05)
    if process.is_gateway(pid):
        os.kill(pid, signal.SIGKILL)
    process.forget(pid)
    return pid


def stop(args=None):
    pid = _stop_quietly()
    if pid is None:
        print("Gateway is not running (inactive)")
    else:
        print("✓ Gateway stopped (PID %d)" % pid)
    return 0


def restart(args=None):
    pid = _stop_quietly()
    if pid is not None:
        print("Gateway stopped (PID %d), starting again..." % pid)
    return start()


def _enabled():
    return (paths.unit_file().parent / "default.target.wants" / (UNIT + ".service")).exists()


def status(args=None):
    pid = process.running_pid()
    conf = settings.load()
    unit = paths.unit_file()
    if unit.exists():
        loaded = "loaded (%s; %s; preset: enabled)" % (unit, "enabled" if _enabled() else "disabled")
    else:
        loaded = "not-found (Reason: Unit %s.service not found.)" % UNIT
    print("%s %s.service - Orvane Agent Gateway" % ("●" if pid else "○", UNIT))
    print("     Loaded: " + loaded)
    if pid:
        since = process.started_at() or time.time()
        print("     Active: active (running) since %s; %ds ago" % (
            time.strftime("%a %Y-%m-%d %H:%M:%S %Z", time.localtime(since)), max(0, int(time.time() - since))))
        print("   Main PID: %d (python3)" % pid)
        print("        API: %s" % (conf.url if conf.enabled else "off"))
    else:
        print("     Active: inactive (dead)")
    store = journal.store(UNIT)
    if store is not None:
        tail = _tail(store, 3)
        if tail:
            print()
            for line in tail:
                print(line)
    return 0


def install(args=None):
    unit = paths.unit_file()
    program = os.path.join(os.path.dirname(sys.executable), "orvane")
    exec_start = (program if os.path.exists(program) else sys.executable + " -m orvane") + " gateway run"
    text = ("[Unit]\nDescription=Orvane Agent Gateway\nAfter=network-online.target\n\n"
            "[Service]\nType=simple\nWorkingDirectory=%s\nExecStart=%s\nRestart=on-failure\nRestartSec=5\n\n"
            "[Install]\nWantedBy=default.target\n") % (paths.agent_home(), exec_start)
    unit.parent.mkdir(parents=True, exist_ok=True)
    unit.write_text(text)
    for words in (["daemon-reload"], ["enable", UNIT + ".service"]):
        try:
            done = subprocess.run(["systemctl", "--user"] + words, capture_output=True, text=True)
        except FileNotFoundError:
            print("✗ systemctl is not available; the unit file was written to %s" % paths.shown(unit))
            return 1
        if done.returncode != 0:
            print("✗ systemctl --user %s failed: %s" % (" ".join(words), (done.stderr or done.stdout).strip()))
            return 1
    print("✓ Service installed: %s" % paths.shown(unit))
    print("✓ Service enabled: %s.service (starts with your user session)" % UNIT)
    return 0


class _JournalHandler(logging.Handler):
    def emit(self, record):
        journal.append(UNIT, self.format(record))


class _Below(logging.Filter):
    def __init__(self, level):
        super().__init__()
        self.level = level

    def filter(self, record):
        return record.levelno < self.level


def _setup_logging():
    log = logging.getLogger("gateway")
    log.setLevel(logging.INFO)
    log.propagate = False
    fmt = logging.Formatter("%(asctime)s %(levelname)s gateway: %(message)s")
    out = logging.StreamHandler(sys.stdout)
    out.setLevel(logging.INFO)
    out.addFilter(_Below(logging.WARNING))
    err = logging.StreamHandler(sys.stderr)
    err.setLevel(logging.WARNING)
    to_journal = _JournalHandler()
    to_journal.setFormatter(logging.Formatter("%(levelname)s %(message)s"))
    for handler in (out, err):
        handler.setFormatter(fmt)
    for handler in (out, err, to_journal):
        log.addHandler(handler)
    return log


def run(args=None):
    """The gateway in the foreground (what the unit and `start` run)."""
    from .server import serve

    log = _setup_logging()
    conf = settings.load()
    log.info("Orvane gateway %s starting", __version__)
    logs.agent("Gateway starting")
    server = None
    if conf.enabled:
        try:
            server = serve(conf.port, conf.token)
        except OSError as e:
            log.error("cannot listen on %s: %s", conf.url, e)
            return 1
    stopping = threading.Event()

    def on_signal(signum, frame):
        stopping.set()
        if server is not None:
            threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)
    process.record(os.getpid())
    try:
        if server is not None:
            log.info("API server listening on %s", conf.url)
            server.serve_forever(poll_interval=0.2)
            server.server_close()
        else:
            log.info("API server off (API_SERVER_ENABLED is not true)")
            stopping.wait()
    finally:
        process.forget(os.getpid())
        log.info("Gateway stopped")
        logs.agent("Gateway stopped")
    return 0
