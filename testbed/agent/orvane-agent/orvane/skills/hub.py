"""The skills hub: the catalogue that browse, search, inspect and install read."""

import json
from pathlib import Path

SOURCES = ("official", "github", "community")


def catalogue():
    with open(Path(__file__).resolve().parent.parent / "data" / "hub.json", encoding="utf-8") as f:
        return json.load(f)


def find(name):
    for entry in catalogue():
        if entry["name"] == name:
            return entry
    return None


def select(entries, source):
    return entries if source == "all" else [e for e in entries if e["source"] == source]


def source_counts(entries):
    counts = {}
    for entry in entries:
        counts[entry["source"]] = counts.get(entry["source"], 0) + 1
    return counts


def matches(entry, query):
    q = query.lower()
    return q in entry["name"].lower() or q in entry["description"].lower()


def skill_text(entry):
    """The SKILL.md of a hub skill: front matter (unless the entry has none) and its body."""
    body = (
        "# {name}\n\n{description}.\n\n"
        "## When to use\n\n"
        "Use this skill when the user asks for help with {name}.\n\n"
        "## Steps\n\n"
        "1. Ask for what is missing.\n"
        "2. Do the work with the tools the agent has.\n"
        "3. Report the result in a few lines.\n"
    ).format(**entry)
    if entry.get("front_matter", True) is False:
        return body
    head = ["---", "name: " + entry["name"], "description: " + entry["description"],
            "version: " + entry["version"]]
    if entry.get("author"):
        head.append("author: " + entry["author"])
    if entry.get("license"):
        head.append("license: " + entry["license"])
    head += ["source: " + entry["source"], "trust: " + entry["trust"], "---"]
    return "\n".join(head) + "\n" + body
