"""The agent's configuration file, config.yaml."""

import json

import yaml

from . import paths
from .files import write_atomically


class ConfigError(Exception):
    pass


def load(path=None):
    path = path or paths.config_file()
    try:
        text = path.read_text(encoding="utf-8")
    except FileNotFoundError:
        return {}
    try:
        data = yaml.safe_load(text)
    except yaml.YAMLError as e:
        raise ConfigError("%s: %s" % (paths.shown(path), e)) from None
    if data is None:
        return {}
    if not isinstance(data, dict):
        raise ConfigError("%s: the top level is not a mapping" % paths.shown(path))
    return data


def save(data, path=None):
    path = path or paths.config_file()
    write_atomically(path, yaml.safe_dump(data, sort_keys=False, allow_unicode=True))


def parse_value(text):
    """A value given on the command line: JSON when it is JSON, else a YAML scalar, else the text."""
    try:
        return json.loads(text)
    except ValueError:
        pass
    try:
        return yaml.safe_load(text)
    except yaml.YAMLError:
        return text


def set_path(data, dotted, value):
    """Sets data[a][b][c] = value for the key "a.b.c", creating mappings on the way."""
    parts = dotted.split(".")
    if any(p == "" for p in parts):
        raise ConfigError("invalid key '%s'" % dotted)
    node = data
    for depth, part in enumerate(parts[:-1]):
        child = node.get(part)
        if child is None:
            child = node[part] = {}
        elif not isinstance(child, dict):
            raise ConfigError("cannot set '%s': '%s' is not a mapping" % (dotted, ".".join(parts[:depth + 1])))
        node = child
    node[parts[-1]] = value


def model_name(data):
    model = data.get("model")
    if isinstance(model, dict) and model.get("default"):
        return str(model["default"])
    return "unknown"
