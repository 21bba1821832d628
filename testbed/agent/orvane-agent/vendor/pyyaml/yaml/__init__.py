"""A small YAML reader and writer: the safe subset that configuration files use.

Block mappings and sequences, plain, quoted and block scalars, flow collections, comments,
anchors, aliases and merge keys. Plain scalars resolve as YAML 1.1 does (null, bool, int,
float, else text).
"""

import math
import re

__version__ = "6.0.1"
__all__ = ["safe_load", "safe_dump", "dump", "YAMLError"]


class YAMLError(Exception):
    pass


class ScannerError(YAMLError):
    pass


class ComposerError(YAMLError):
    pass


# ---------------------------------------------------------------- scalar resolution

_NULLS = {"", "~", "null", "Null", "NULL"}
_TRUE = {"yes", "Yes", "YES", "true", "True", "TRUE", "on", "On", "ON"}
_FALSE = {"no", "No", "NO", "false", "False", "FALSE", "off", "Off", "OFF"}
_INT = re.compile(r"^[-+]?(?:0|[1-9][0-9_]*)$")
_INT_OCT = re.compile(r"^[-+]?0[0-7_]+$")
_INT_OCT12 = re.compile(r"^[-+]?0o[0-7_]+$")
_INT_HEX = re.compile(r"^[-+]?0x[0-9a-fA-F_]+$")
_INT_BIN = re.compile(r"^[-+]?0b[01_]+$")
_FLOAT = re.compile(r"^(?:[-+]?(?:[0-9][0-9_]*)\.[0-9_]*(?:[eE][-+][0-9]+)?|\.[0-9_]+(?:[eE][-+][0-9]+)?"
                    r"|[-+]?\.(?:inf|Inf|INF)|\.(?:nan|NaN|NAN))$")


def _resolve(text):
    if text in _NULLS:
        return None
    if text in _TRUE:
        return True
    if text in _FALSE:
        return False
    sign = -1 if text.startswith("-") else 1
    body = text.lstrip("+-").replace("_", "")
    if _INT.match(text):
        return int(text.replace("_", ""))
    if _INT_HEX.match(text):
        return sign * int(body[2:], 16)
    if _INT_OCT12.match(text):
        return sign * int(body[2:], 8)
    if _INT_BIN.match(text):
        return sign * int(body[2:], 2)
    if _INT_OCT.match(text):
        return sign * int(body, 8)
    if _FLOAT.match(text):
        low = body.lower()
        if low == ".inf":
            return sign * math.inf
        if low == ".nan":
            return math.nan
        return float(text.replace("_", ""))
    return text


# ---------------------------------------------------------------- quoted scalars

_ESCAPES = {
    "0": "\0", "a": "\a", "b": "\b", "t": "\t", "\t": "\t", "n": "\n", "v": "\v", "f": "\f",
    "r": "\r", "e": "\x1b", " ": " ", '"': '"', "/": "/", "\\": "\\", "N": "\x85", "_": "\xa0",
    "L": "\u2028", "P": "\u2029",
}
_HEX_LEN = {"x": 2, "u": 4, "U": 8}


def _fold(pieces):
    """Joins the lines of a multi-line flow scalar: one break becomes a space, n breaks n-1 newlines."""
    out = ""
    empties = 0
    for i, piece in enumerate(pieces):
        piece = piece.strip(" \t") if 0 < i < len(pieces) - 1 else (piece.rstrip(" \t") if i == 0 else piece.lstrip(" \t"))
        if i == 0:
            out = piece
            continue
        if piece == "" and i < len(pieces) - 1:
            empties += 1
            continue
        out += ("\n" * empties) if empties else " "
        out += piece
        empties = 0
    return out


def _scan_quoted(text, pos, line_no):
    """Reads a quoted scalar starting at text[pos] (a quote). Returns (value, end position)."""
    quote = text[pos]
    i = pos + 1
    raw = []
    while True:
        if i >= len(text):
            raise ScannerError("line %d: unterminated quoted scalar" % line_no)
        ch = text[i]
        if quote == "'" and ch == "'":
            if text.startswith("''", i):
                raw.append("\x00SQ")
                i += 2
                continue
            break
        if quote == '"' and ch == '"':
            break
        if quote == '"' and ch == "\\":
            nxt = text[i + 1] if i + 1 < len(text) else ""
            if nxt in _HEX_LEN:
                n = _HEX_LEN[nxt]
                digits = text[i + 2:i + 2 + n]
                if len(digits) != n or not re.fullmatch(r"[0-9a-fA-F]+", digits):
                    raise ScannerError("line %d: bad escape \\%s%s" % (line_no, nxt, digits))
                raw.append("\x00ESC" + chr(int(digits, 16)))
                i += 2 + n
                continue
            if nxt == "\n":
                raw.append("\x00JOIN")
                i += 2
                continue
            if nxt in _ESCAPES:
                raw.append("\x00ESC" + _ESCAPES[nxt])
                i += 2
                continue
            raise ScannerError("line %d: unknown escape \\%s" % (line_no, nxt))
        raw.append(ch)
        i += 1
    # Fold the raw text by lines, then put the escaped characters back.
    lines, line = [], ""
    for token in raw:
        if token == "\n":
            lines.append(line)
            line = ""
        else:
            line += "\x00NOFOLD" if token == "\x00JOIN" else token
    lines.append(line)
    folded = _fold(lines) if len(lines) > 1 else lines[0]
    folded = re.sub(r"\x00NOFOLD[ \t]*", "", folded)
    text_value = folded.replace("\x00SQ", "'")
    text_value = re.sub(r"\x00ESC(.)", lambda m: m.group(1), text_value, flags=re.S)
    return text_value, i + 1


# ---------------------------------------------------------------- flow collections

class _Flow:
    def __init__(self, text, line_no, parser):
        self.text = text
        self.pos = 0
        self.line_no = line_no
        self.parser = parser

    def skip(self):
        while self.pos < len(self.text):
            ch = self.text[self.pos]
            if ch in " \t\n\r":
                self.pos += 1
            elif ch == "#" and (self.pos == 0 or self.text[self.pos - 1] in " \t\n"):
                while self.pos < len(self.text) and self.text[self.pos] != "\n":
                    self.pos += 1
            else:
                break

    def error(self, what):
        raise ScannerError("line %d: %s in flow collection" % (self.line_no, what))

    def node(self):
        self.skip()
        anchor = None
        if self.pos < len(self.text) and self.text[self.pos] == "&":
            m = re.compile(r"&([^\s,\[\]{}]+)").match(self.text, self.pos)
            anchor = m.group(1)
            self.pos = m.end()
            self.skip()
        if self.pos < len(self.text) and self.text[self.pos] == "*":
            m = re.compile(r"\*([^\s,\[\]{}]+)").match(self.text, self.pos)
            self.pos = m.end()
            return self.parser.alias(m.group(1), self.line_no)
        if self.pos >= len(self.text):
            value = None
        elif self.text[self.pos] == "[":
            value = self.sequence()
        elif self.text[self.pos] == "{":
            value = self.mapping()
        elif self.text[self.pos] in "'\"":
            value, self.pos = _scan_quoted(self.text, self.pos, self.line_no)
        else:
            start = self.pos
            while self.pos < len(self.text):
                ch = self.text[self.pos]
                if ch in ",[]{}":
                    break
                if ch == ":" and (self.pos + 1 >= len(self.text) or self.text[self.pos + 1] in " \t\n,[]{}"):
                    break
                if ch == "#" and self.text[self.pos - 1] in " \t":
                    break
                self.pos += 1
            value = _resolve(_fold(self.text[start:self.pos].split("\n")).strip())
        if anchor:
            self.parser.anchors[anchor] = value
        return value

    def sequence(self):
        self.pos += 1
        items = []
        while True:
            self.skip()
            if self.pos >= len(self.text):
                self.error("unterminated sequence")
            if self.text[self.pos] == "]":
                self.pos += 1
                return items
            item = self.node()
            self.skip()
            if self.pos < len(self.text) and self.text[self.pos] == ":":
                self.pos += 1
                item = {item: self.node()}
                self.skip()
            items.append(item)
            if self.pos < len(self.text) and self.text[self.pos] == ",":
                self.pos += 1
            elif self.pos < len(self.text) and self.text[self.pos] == "]":
                continue
            else:
                self.error("expected ',' or ']'")

    def mapping(self):
        self.pos += 1
        result = {}
        while True:
            self.skip()
            if self.pos >= len(self.text):
                self.error("unterminated mapping")
            if self.text[self.pos] == "}":
                self.pos += 1
                return result
            key = self.node()
            self.skip()
            value = None
            if self.pos < len(self.text) and self.text[self.pos] == ":":
                self.pos += 1
                self.skip()
                if self.pos < len(self.text) and self.text[self.pos] not in ",}":
                    value = self.node()
            self.parser.put(result, key, value, self.line_no)
            self.skip()
            if self.pos < len(self.text) and self.text[self.pos] == ",":
                self.pos += 1
            elif self.pos < len(self.text) and self.text[self.pos] == "}":
                continue
            else:
                self.error("expected ',' or '}'")


def _flow_balanced(text):
    depth = 0
    i = 0
    while i < len(text):
        ch = text[i]
        if ch in "'\"":
            j = i + 1
            while j < len(text):
                if text[j] == ch:
                    if ch == "'" and text.startswith("''", j):
                        j += 2
                        continue
                    break
                if ch == '"' and text[j] == "\\":
                    j += 1
                j += 1
            i = j + 1
            continue
        if ch == "#" and (i == 0 or text[i - 1] in " \t\n"):
            while i < len(text) and text[i] != "\n":
                i += 1
            continue
        if ch in "[{":
            depth += 1
        elif ch in "]}":
            depth -= 1
        i += 1
    return depth <= 0


# ---------------------------------------------------------------- block structure

_KEY_PLAIN = re.compile(r"^((?:[^\s#'\"\[\]{},&*!|>%@`-]|-(?=\S))(?:[^:]|:(?=[^\s]))*?)[ \t]*:(?:[ \t]+|$)")


def _strip_comment(text):
    m = re.search(r"[ \t]#", text)
    return (text[:m.start()] if m else text).rstrip()


_EXPLICIT = object()


class _QuotedKey(str):
    """A quoted key: only a plain "<<" is the merge key."""


class _Parser:
    def __init__(self, text):
        self.lines = text.split("\n")
        self.i = 0
        self.anchors = {}

    # helpers
    def alias(self, name, line_no):
        if name not in self.anchors:
            raise ComposerError("line %d: found undefined alias '%s'" % (line_no, name))
        return self.anchors[name]

    @staticmethod
    def put(target, key, value, line_no):
        if key == "<<" and not isinstance(key, _QuotedKey):
            sources = value if isinstance(value, list) else [value]
            for source in sources:
                if not isinstance(source, dict):
                    raise ComposerError("line %d: merge key needs a mapping" % line_no)
                for k, v in source.items():
                    target.setdefault(k, v)
            return
        if isinstance(key, (dict, list)):
            raise ComposerError("line %d: found unhashable key" % line_no)
        target[str(key) if isinstance(key, _QuotedKey) else key] = value

    def skip_blank(self):
        while self.i < len(self.lines):
            stripped = self.lines[self.i].strip()
            if stripped == "" or stripped.startswith("#"):
                self.i += 1
            else:
                return True
        return False

    def indent_of(self, line):
        return len(line) - len(line.lstrip(" "))

    # documents
    def documents(self):
        docs = []
        current = []
        started = False
        for line in self.lines:
            if line.startswith("%") and not started and not current:
                continue
            if line == "---" or line.startswith("--- ") or line.startswith("---\t"):
                if current and any(l.strip() and not l.strip().startswith("#") for l in current) or started:
                    docs.append(current)
                current = [line[3:]] if line[3:].strip() else []
                started = True
                continue
            if line == "..." or line.startswith("... "):
                docs.append(current)
                current = []
                started = False
                continue
            current.append(line)
        if current or started:
            docs.append(current)
        docs = [d for d in docs if any(l.strip() and not l.strip().startswith("#") for l in d)] or [[]]
        return docs

    def parse(self):
        docs = self.documents()
        if len(docs) > 1:
            raise ComposerError("expected a single document in the stream")
        self.lines = docs[0]
        self.i = 0
        if not self.skip_blank():
            return None
        value = self.block(self.indent_of(self.lines[self.i]))
        if self.skip_blank():
            raise ScannerError("line %d: unexpected content" % (self.i + 1))
        return value

    def block(self, indent):
        """Parses the node whose first line is the current line, at column `indent`."""
        line = self.lines[self.i]
        content = line[indent:]
        if content == "-" or content.startswith("- ") or content.startswith("-\t"):
            return self.sequence(indent)
        if self.mapping_key(content) is not None:
            return self.mapping(indent)
        return self.value(indent - 1, content, allow_same_indent_sequence=False)

    def mapping_key(self, content):
        """Returns (key, rest) when content starts a mapping entry, else None. An explicit
        entry ("? key", then ": value" on a line of its own) gives (_EXPLICIT, the key's text)."""
        if content == "?" or content.startswith("? "):
            return _EXPLICIT, content[1:]
        if content[:1] in "'\"":
            try:
                key, end = _scan_quoted(content, 0, self.i + 1)
            except ScannerError:
                return None
            rest = content[end:]
            m = re.match(r"[ \t]*:(?:[ \t]+|$)", rest)
            if not m:
                return None
            self.check_implicit_key(end)
            return _QuotedKey(key), rest[m.end():]
        m = _KEY_PLAIN.match(content)
        if not m:
            return None
        key_text = m.group(1)
        if re.search(r"[ \t]#", key_text):
            return None
        self.check_implicit_key(len(key_text))
        return _resolve(key_text), content[m.end():]

    def check_implicit_key(self, length):
        # A key without "?" may be at most 1024 characters long.
        if length > 1024:
            raise ScannerError("line %d: mapping values are not allowed here" % (self.i + 1))

    def mapping(self, indent):
        result = {}
        while self.skip_blank():
            line = self.lines[self.i]
            here = self.indent_of(line)
            if here < indent:
                break
            if here > indent:
                raise ScannerError("line %d: bad indentation of a mapping entry" % (self.i + 1))
            content = line[indent:]
            entry = self.mapping_key(content)
            if entry is None:
                if content.startswith("- "):
                    break
                raise ScannerError("line %d: expected a mapping entry" % (self.i + 1))
            key, rest = entry
            line_no = self.i + 1
            if key is _EXPLICIT:
                key = self.value(indent, rest, allow_same_indent_sequence=False)
                value = None
                if self.skip_blank():
                    line = self.lines[self.i]
                    content = line[indent:]
                    if self.indent_of(line) == indent and (content == ":" or content.startswith(": ")):
                        value = self.value(indent, content[1:], allow_same_indent_sequence=True)
                self.put(result, key, value, line_no)
                continue
            value = self.value(indent, rest, allow_same_indent_sequence=True)
            self.put(result, key, value, line_no)
        return result

    def sequence(self, indent):
        result = []
        while self.skip_blank():
            line = self.lines[self.i]
            here = self.indent_of(line)
            if here < indent:
                break
            content = line[indent:]
            if here > indent or not (content == "-" or content.startswith("- ") or content.startswith("-\t")):
                if here == indent:
                    break
                raise ScannerError("line %d: bad indentation of a sequence entry" % (self.i + 1))
            rest = content[1:]
            stripped = rest.lstrip(" \t")
            if stripped == "" or stripped.startswith("#"):
                result.append(self.value(indent, "", allow_same_indent_sequence=False))
                continue
            inner = indent + 1 + (len(rest) - len(stripped))
            if self.mapping_key(stripped) is not None or stripped.startswith("- ") or stripped == "-":
                # The item's node starts on this line: re-read the line with the dash blanked out.
                self.lines[self.i] = " " * inner + stripped
                result.append(self.block(inner))
            else:
                result.append(self.value(indent, stripped, allow_same_indent_sequence=False))
        return result

    def value(self, indent, rest, allow_same_indent_sequence):
        """The value after "key:" or "- " (rest of the line); may continue on the next lines."""
        line_no = self.i + 1
        rest = rest.strip(" \t")
        anchor = None
        tag = None
        while True:
            m = re.match(r"&(\S+)[ \t]*", rest)
            if m:
                anchor = m.group(1)
                rest = rest[m.end():]
                continue
            m = re.match(r"(![^\s]*)[ \t]*", rest)
            if m:
                tag = m.group(1)
                rest = rest[m.end():]
                continue
            break
        if rest.startswith("*"):
            self.i += 1
            return self.alias(_strip_comment(rest)[1:], line_no)
        if rest == "" or rest.startswith("#"):
            self.i += 1
            if self.skip_blank():
                line = self.lines[self.i]
                here = self.indent_of(line)
                content = line[here:]
                is_seq = content == "-" or content.startswith("- ")
                if here > indent or (allow_same_indent_sequence and here == indent and is_seq):
                    value = self.block(here)
                else:
                    value = None
            else:
                value = None
        elif rest[0] in "|>":
            value = self.block_scalar(indent, rest)
        elif rest[0] in "[{":
            text = rest
            start = self.i
            while not _flow_balanced(text):
                self.i += 1
                if self.i >= len(self.lines):
                    raise ScannerError("line %d: unterminated flow collection" % (start + 1))
                text += "\n" + self.lines[self.i]
            self.i += 1
            flow = _Flow(text, line_no, self)
            value = flow.node()
            flow.skip()
            if flow.pos != len(flow.text):
                raise ScannerError("line %d: unexpected text after flow collection" % line_no)
        elif rest[0] in "'\"":
            text = rest
            start = self.i
            while True:
                try:
                    value, end = _scan_quoted(text, 0, line_no)
                    break
                except ScannerError:
                    self.i += 1
                    if self.i >= len(self.lines):
                        raise ScannerError("line %d: unterminated quoted scalar" % (start + 1))
                    text += "\n" + self.lines[self.i]
            tail = text[end:].strip()
            if tail and not tail.startswith("#"):
                raise ScannerError("line %d: unexpected text after quoted scalar" % line_no)
            self.i += 1
        else:
            value = self.scalar_lines(indent, rest)
            if tag in ("!!str", "!"):
                value = self.last_plain
        if anchor:
            self.anchors[anchor] = value
        return value

    last_plain = None

    def scalar_lines(self, indent, first):
        """A plain scalar: the first piece and any more-indented continuation lines."""
        pieces = [_strip_comment(first)]
        self.i += 1
        if re.search(r"[ \t]#", first) is None:
            while self.i < len(self.lines):
                line = self.lines[self.i]
                if line.strip() == "":
                    pieces.append("")
                    self.i += 1
                    continue
                if self.indent_of(line) <= indent or line.strip().startswith("#"):
                    break
                if self.mapping_key(line.strip()) is not None:
                    raise ScannerError("line %d: mapping values are not allowed here" % (self.i + 1))
                pieces.append(_strip_comment(line.strip()))
                self.i += 1
            while pieces and pieces[-1] == "":
                pieces.pop()
        text = _fold(pieces) if len(pieces) > 1 else pieces[0].strip()
        self.last_plain = text
        return _resolve(text)

    def block_scalar(self, indent, header):
        m = re.match(r"([|>])([+-]?)([1-9]?)([+-]?)[ \t]*(#.*)?$", header)
        if not m:
            raise ScannerError("line %d: bad block scalar header" % (self.i + 1))
        style, chomp, digit = m.group(1), m.group(2) or m.group(4), m.group(3)
        self.i += 1
        block_indent = indent + int(digit) if digit else None
        raw = []
        while self.i < len(self.lines):
            line = self.lines[self.i]
            if line.strip() == "":
                raw.append(line)
                self.i += 1
                continue
            here = self.indent_of(line)
            if block_indent is None:
                if here <= indent:
                    break
                block_indent = here
            if here < block_indent:
                break
            raw.append(line)
            self.i += 1
        if block_indent is None:
            block_indent = indent + 1
        body = [l[block_indent:] if len(l) >= block_indent else "" for l in raw]
        # Trailing empty lines belong to the chomping, not the content; a line with spaces
        # beyond the block's indentation is content.
        trailing = 0
        while body and body[-1] == "":
            body.pop()
            trailing += 1
        if style == "|":
            text = "\n".join(body)
        else:
            text = ""
            for n, line in enumerate(body):
                if n == 0:
                    text = line
                elif line == "" or line.startswith((" ", "\t")) or body[n - 1].startswith((" ", "\t")) or body[n - 1] == "":
                    text += "\n" + line
                else:
                    text += " " + line
        if not body:
            return "" if chomp != "+" else "\n" * trailing
        if chomp == "-":
            return text
        if chomp == "+":
            return text + "\n" + "\n" * trailing
        return text + "\n"


def safe_load(stream):
    """Reads one YAML document from a text, bytes or a readable file object."""
    if hasattr(stream, "read"):
        stream = stream.read()
    if isinstance(stream, bytes):
        stream = stream.decode("utf-8")
    if stream.startswith("\ufeff"):
        stream = stream[1:]
    text = stream.replace("\r\n", "\n").replace("\r", "\n")
    if "\t" in "".join(l[:len(l) - len(l.lstrip(" \t"))] for l in text.split("\n") if l.strip()):
        raise ScannerError("found character '\\t' that cannot start any token")
    return _Parser(text).parse()


load = safe_load


# ---------------------------------------------------------------- writer

_SPECIAL_START = set("-?:,[]{}#&*!|>'\"%@`")


# Texts that a YAML 1.2 reader would take for a number; quoted too, so that both kinds of reader agree.
_CORE_NUMBER = re.compile(r"^(?:[-+]?[0-9]+|0o[0-7]+|0x[0-9a-fA-F]+|[-+]?(?:\.[0-9]+|[0-9]+(?:\.[0-9]*)?)(?:[eE][-+]?[0-9]+)?"
                          r"|[-+]?\.(?:inf|Inf|INF)|\.(?:nan|NaN|NAN))$")


def _needs_quotes(text):
    if text == "" or text != text.strip():
        return True
    resolved = _resolve(text)
    if not isinstance(resolved, str) or resolved != text or _CORE_NUMBER.match(text):
        return True
    if text[0] in _SPECIAL_START or text.startswith(("---", "...")):
        return True
    if ": " in text or " #" in text or text.endswith(":") or "\t" in text:
        return True
    return False


def _double_quoted(text, allow_unicode):
    out = []
    for ch in text:
        code = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif code < 0x20 or code == 0x7f:
            out.append("\\x%02X" % code)
        elif code > 0x7e and (not allow_unicode or code in (0x85, 0x2028, 0x2029) or 0x80 <= code < 0xa0):
            out.append("\\x%02X" % code if code <= 0xff else ("\\u%04X" % code if code <= 0xffff else "\\U%08X" % code))
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def _scalar(value, allow_unicode):
    if value is None:
        return "null"
    if value is True:
        return "true"
    if value is False:
        return "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        if math.isnan(value):
            return ".nan"
        if math.isinf(value):
            return ".inf" if value > 0 else "-.inf"
        text = repr(value)
        return text if "." in text or "e" not in text else text.replace("e", ".0e", 1)
    if isinstance(value, str):
        printable = all(0x20 <= ord(c) < 0x7f or (allow_unicode and ord(c) >= 0xa0 and ord(c) not in (0x2028, 0x2029))
                        for c in value)
        if not printable:
            return _double_quoted(value, allow_unicode)
        if _needs_quotes(value):
            return "'" + value.replace("'", "''") + "'"
        return value
    raise YAMLError("cannot represent an object: %r" % (value,))


def _emit(value, indent, out, sort_keys, allow_unicode, in_sequence=False):
    pad = " " * indent
    if isinstance(value, dict):
        keys = sorted(value, key=str) if sort_keys else list(value)
        for n, key in enumerate(keys):
            item = value[key]
            prefix = "" if (in_sequence and n == 0) else pad
            head = prefix + _scalar(key, allow_unicode) + ":"
            if isinstance(item, dict) and item:
                out.append(head)
                _emit(item, indent + 2, out, sort_keys, allow_unicode)
            elif isinstance(item, list) and item:
                out.append(head)
                _emit(item, indent, out, sort_keys, allow_unicode)
            else:
                out.append(head + " " + _inline(item, allow_unicode))
    elif isinstance(value, list):
        for item in value:
            if isinstance(item, dict) and item:
                sub = []
                _emit(item, indent + 2, sub, sort_keys, allow_unicode, in_sequence=True)
                out.append(pad + "- " + sub[0])
                out.extend(sub[1:])
            elif isinstance(item, list) and item:
                sub = []
                _emit(item, indent + 2, sub, sort_keys, allow_unicode)
                out.append(pad + "- " + sub[0].lstrip(" "))
                out.extend(sub[1:])
            else:
                out.append(pad + "- " + _inline(item, allow_unicode))


def _inline(value, allow_unicode):
    if isinstance(value, dict):
        return "{}"
    if isinstance(value, (list, tuple)):
        return "[]"
    return _scalar(value, allow_unicode)


def safe_dump(data, stream=None, default_flow_style=False, sort_keys=True, allow_unicode=False, indent=2, **_ignored):
    """Writes data in block style; mappings sorted by key unless sort_keys is false."""
    if isinstance(data, tuple):
        data = list(data)
    if isinstance(data, (dict, list)) and data:
        out = []
        _emit(data, 0, out, sort_keys, allow_unicode)
        text = "\n".join(out) + "\n"
    else:
        text = _inline(data, allow_unicode) + "\n"
        if not isinstance(data, (dict, list)):
            text += "...\n"
    if stream is None:
        return text
    stream.write(text)
    return None


dump = safe_dump
