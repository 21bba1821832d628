"""The `orvane` command line."""

import argparse
import platform
import sys

from . import __version__, config, paths


def version_text():
    return "Orvane Agent v" + __version__


def show_version(args):
    print(version_text())
    print("Python %s" % platform.python_version())
    print("Home: %s" % paths.shown(paths.agent_home()))
    return 0


def config_set(args):
    try:
        data = config.load()
        config.set_path(data, args.key, config.parse_value(args.value))
        config.save(data)
    except config.ConfigError as e:
        print("Error: " + str(e), file=sys.stderr)
        return 1
    print("✓ Set %s in %s" % (args.key, paths.shown(paths.config_file())))
    return 0


def _parser():
    from . import chat, platforms
    from .gateway import control
    from .skills import commands as skills

    parser = argparse.ArgumentParser(prog="orvane", description="Orvane, a command-line AI agent.")
    parser.add_argument("--version", action="version", version=version_text())
    parser.set_defaults(run=chat.run)
    sub = parser.add_subparsers(dest="command", metavar="COMMAND")

    sub.add_parser("version", help="show the version").set_defaults(run=show_version)

    gateway = sub.add_parser("gateway", help="run and control the gateway")
    verbs = gateway.add_subparsers(dest="verb", metavar="COMMAND")
    verbs.required = True
    for name, run, text in (("start", control.start, "start the gateway in the background"),
                            ("stop", control.stop, "stop the gateway"),
                            ("restart", control.restart, "restart the gateway"),
                            ("status", control.status, "show the gateway's state"),
                            ("install", control.install, "install and enable the systemd user unit"),
                            ("run", control.run, "run the gateway in the foreground")):
        verbs.add_parser(name, help=text).set_defaults(run=run)
    setup = verbs.add_parser("setup", help="set up a messaging platform")
    setup.add_argument("platform")
    setup.set_defaults(run=platforms.setup)

    skills.add_parser(sub)

    conf = sub.add_parser("config", help="change config.yaml")
    conf_verbs = conf.add_subparsers(dest="verb", metavar="COMMAND")
    conf_verbs.required = True
    setter = conf_verbs.add_parser("set", help="set KEY (dotted path) to VALUE (JSON or YAML)")
    setter.add_argument("key")
    setter.add_argument("value")
    setter.set_defaults(run=config_set)

    sub.add_parser("whatsapp", help="link WhatsApp").set_defaults(run=platforms.whatsapp)
    return parser


def main(argv=None):
    args = _parser().parse_args(argv)
    try:
        return args.run(args) or 0
    except KeyboardInterrupt:
        return 130
    except BrokenPipeError:
        return 0
