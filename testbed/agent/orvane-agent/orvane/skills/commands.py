"""The `orvane skills ...` sub-commands."""

import sys

from .. import config, logs, paths
from ..table import Column, render
from . import hub, installed


def fail(message, code=1):
    print("Error: " + message, file=sys.stderr)
    return code


def list_skills(args):
    names = installed.names()
    if not names:
        print("No skills installed. Browse the hub with: orvane skills browse")
        return 0
    rows = []
    for name in names:
        info = installed.describe(name)
        rows.append((info["name"], info["description"], info["source"], info["version"]))
    columns = [Column("Name", 24), Column("Description", 44), Column("Source", 12), Column("Version", 10)]
    sys.stdout.write(render(columns, rows, title="Installed Skills"))
    print("%d skill%s installed in %s" % (len(rows), "" if len(rows) == 1 else "s", paths.shown(paths.skills_dir())))
    return 0


def _check_source(source):
    if source != "all" and source not in hub.SOURCES:
        return fail("unknown source '%s' (choose from: all, %s)" % (source, ", ".join(hub.SOURCES)), 2)
    return None


def browse(args):
    if args.page < 1 or args.size < 1:
        return fail("--page and --size must be at least 1", 2)
    bad = _check_source(args.source)
    if bad is not None:
        return bad
    everything = hub.catalogue()
    chosen = hub.select(everything, args.source)
    total = len(chosen)
    pages = max(1, -(-total // args.size))
    first = (args.page - 1) * args.size
    rows = [(first + n + 1, e["name"], e["description"], e["source"], e["trust"])
            for n, e in enumerate(chosen[first:first + args.size])]
    columns = [Column("#", align="right"), Column("Name", 22), Column("Description", 40), Column("Source", 10),
               Column("Trust", 10)]
    sys.stdout.write(render(columns, rows, title="Skills Hub"))
    counts = hub.source_counts(everything)
    print("Sources: " + ", ".join("%s: %d" % (s, counts.get(s, 0)) for s in hub.SOURCES))
    print("(%d skills loaded, page %d/%d)" % (total, args.page, pages))
    return 0


def search(args):
    if args.limit < 1:
        return fail("--limit must be at least 1", 2)
    bad = _check_source(args.source)
    if bad is not None:
        return bad
    found = [e for e in hub.select(hub.catalogue(), args.source) if hub.matches(e, args.query)]
    if not found:
        print("No skills found for '%s'." % args.query)
        return 0
    shown = found[:args.limit]
    rows = [(e["name"], e["description"], e["source"], e["trust"]) for e in shown]
    columns = [Column("Name", 22), Column("Description", 44), Column("Source", 10), Column("Trust", 10)]
    sys.stdout.write(render(columns, rows, title="Search Results"))
    print("%d of %d matching skills shown" % (len(shown), len(found)))
    return 0


def inspect(args):
    text = installed.read(args.name)
    if text is None:
        entry = hub.find(args.name)
        if entry is None:
            return fail("skill '%s' not found" % args.name)
        text = hub.skill_text(entry)
    sys.stdout.write(text if text.endswith("\n") else text + "\n")
    return 0


def install(args):
    if args.name in installed.names():
        print("Skill '%s' is already installed." % args.name)
        return 0
    entry = hub.find(args.name)
    if entry is None:
        return fail("skill '%s' not found in the hub" % args.name)
    print("Fetching %s from %s..." % (entry["name"], entry["source"]))
    logs.agent("Running skill install: %s" % entry["name"])
    installed.install(entry["name"], hub.skill_text(entry))
    print("✓ Installed %s %s to %s" % (entry["name"], entry["version"],
                                      paths.shown(installed.skill_file(entry["name"]).parent)))
    return 0


def uninstall(args):
    if args.name not in installed.names():
        return fail("skill '%s' is not installed" % args.name)
    installed.remove(args.name)
    logs.agent("Running skill uninstall: %s" % args.name)
    print("✓ Removed %s" % args.name)
    return 0


def configure(args):
    if args.name not in installed.names():
        return fail("skill '%s' is not installed" % args.name)
    enabled = args.enabled == "true"
    try:
        data = config.load()
        config.set_path(data, "skills.%s.enabled" % args.name, enabled)
        config.save(data)
    except config.ConfigError as e:
        return fail(str(e))
    print("✓ Skill '%s' %s" % (args.name, "enabled" if enabled else "disabled"))
    return 0


def add_parser(sub):
    skills = sub.add_parser("skills", help="list, browse, install and configure skills")
    verbs = skills.add_subparsers(dest="verb", metavar="COMMAND")
    verbs.required = True
    verbs.add_parser("list", help="list the installed skills").set_defaults(run=list_skills)
    p = verbs.add_parser("browse", help="browse the skills hub")
    p.add_argument("--page", type=int, default=1)
    p.add_argument("--size", type=int, default=20)
    p.add_argument("--source", default="all")
    p.set_defaults(run=browse)
    p = verbs.add_parser("search", help="search the skills hub")
    p.add_argument("query")
    p.add_argument("--source", default="all")
    p.add_argument("--limit", type=int, default=10)
    p.set_defaults(run=search)
    p = verbs.add_parser("inspect", help="show a skill's SKILL.md")
    p.add_argument("name")
    p.set_defaults(run=inspect)
    p = verbs.add_parser("install", help="install a skill from the hub")
    p.add_argument("name")
    p.set_defaults(run=install)
    p = verbs.add_parser("uninstall", help="remove an installed skill")
    p.add_argument("name")
    p.set_defaults(run=uninstall)
    p = verbs.add_parser("config", help="enable or disable an installed skill")
    p.add_argument("name")
    p.add_argument("enabled", choices=["true", "false"])
    p.set_defaults(run=configure)
