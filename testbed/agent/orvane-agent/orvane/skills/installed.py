"""Skills installed in the agent home: one folder per skill holding its SKILL.md."""

import shutil

from .. import paths
from ..files import write_atomically


def front_matter(text):
    """The fields of a leading "---" block and the text after it."""
    if not text.startswith("---\n"):
        return {}, text
    end = text.find("\n---\n", 3)
    if end < 0:
        return {}, text
    fields = {}
    for line in text[4:end].splitlines():
        if ":" in line and not line.startswith((" ", "\t")):
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
    return fields, text[end + 5:]


def names():
    base = paths.skills_dir()
    if not base.is_dir():
        return []
    return sorted(p.name for p in base.iterdir() if (p / "SKILL.md").is_file())


def skill_file(name):
    return paths.skills_dir() / name / "SKILL.md"


def read(name):
    if name not in names():
        return None
    return skill_file(name).read_text(encoding="utf-8")


def describe(name):
    fields, body = front_matter(read(name) or "")
    description = fields.get("description") or next((l.lstrip("# ").strip() for l in body.splitlines() if l.strip()), "")
    return {
        "name": name,
        "description": description,
        "source": fields.get("source", "local"),
        "version": fields.get("version", ""),
    }


def install(name, text):
    write_atomically(skill_file(name), text)


def remove(name):
    shutil.rmtree(paths.skills_dir() / name)
