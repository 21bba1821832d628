"""Box-drawn tables for the terminal: a heavy header, light rows, long cells wrapped."""

import unicodedata


def width(text):
    return sum(2 if unicodedata.east_asian_width(ch) in "WF" else 1 for ch in text)


def _break_word(word, limit):
    pieces, current = [], ""
    for ch in word:
        if current and width(current + ch) > limit:
            pieces.append(current)
            current = ""
        current += ch
    if current:
        pieces.append(current)
    return pieces


def wrap(text, limit):
    """Splits text into lines of at most `limit` columns, at blanks where it can."""
    lines, current = [], ""
    for word in text.split():
        for piece in (_break_word(word, limit) if width(word) > limit else [word]):
            candidate = piece if not current else current + " " + piece
            if width(candidate) <= limit:
                current = candidate
            else:
                lines.append(current)
                current = piece
    if current or not lines:
        lines.append(current)
    return lines


class Column:
    def __init__(self, header, max_width=None, align="left"):
        self.header = header
        self.max_width = max_width
        self.align = align


def _pad(text, size, align):
    gap = size - width(text)
    return (" " * gap + text) if align == "right" else (text + " " * gap)


def render(columns, rows, title=None):
    """The table as text, one line per row line, ending with a line feed."""
    sizes = []
    for n, column in enumerate(columns):
        natural = max([width(column.header)] + [width(str(row[n])) for row in rows])
        if column.max_width is not None:
            natural = max(min(natural, column.max_width), width(column.header))
        sizes.append(natural)

    def rule(left, joint, right, fill):
        return left + joint.join(fill * (size + 2) for size in sizes) + right

    out = []
    total = sum(sizes) + 3 * len(sizes) + 1
    if title:
        out.append(_pad(" " * max(0, (total - width(title)) // 2) + title, total, "left").rstrip())
    out.append(rule("┏", "┳", "┓", "━"))
    out.append("┃" + "┃".join(" " + _pad(c.header, s, "left") + " " for c, s in zip(columns, sizes)) + "┃")
    out.append(rule("┡", "╇", "┩", "━"))
    for row in rows:
        cells = [wrap(str(value), size) for value, size in zip(row, sizes)]
        for k in range(max(len(c) for c in cells)):
            out.append("│" + "│".join(
                " " + _pad(cell[k] if k < len(cell) else "", size, column.align) + " "
                for cell, size, column in zip(cells, sizes, columns)) + "│")
    out.append(rule("└", "┴", "┘", "─"))
    return "\n".join(out) + "\n"
