"""The agent's environment file: one KEY=VALUE per line, "#" comments, no quoting."""

from . import paths
from .files import write_atomically


def parse(text):
    """Settings in file order; the first line of a key wins."""
    values = {}
    for line in text.splitlines():
        if not line or line.startswith("#") or "=" not in line:
            continue
        key, value = line.split("=", 1)
        values.setdefault(key, value.strip())
    return values


def read(path=None):
    path = path or paths.env_file()
    try:
        return parse(path.read_text(encoding="utf-8"))
    except FileNotFoundError:
        return {}


def upsert_text(text, key, value):
    """Replaces every line of the key, or appends one; other lines stay as they are."""
    lines = text.splitlines()
    found = False
    for i, line in enumerate(lines):
        if line.startswith(key + "="):
            lines[i] = key + "=" + value
            found = True
    if not found:
        lines.append(key + "=" + value)
    return "\n".join(lines) + "\n"


def upsert(key, value, path=None):
    path = path or paths.env_file()
    try:
        text = path.read_text(encoding="utf-8")
    except FileNotFoundError:
        text = ""
    write_atomically(path, upsert_text(text, key, value), mode=0o600)
