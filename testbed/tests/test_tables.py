"""The agent's box-drawn listings, read the way the back end reads them."""

import os
import shutil
import re
import subprocess
import sys
import tempfile
import unittest

from testbed_support import AGENT_TREE, agent_import_path

agent_import_path()
from orvane.table import Column, render, width  # noqa: E402

BORDERS = "━┏┗┃┡└"


def row_cells(text):
    """Cells of each row line (a line with "│" and no other border character), trimmed."""
    return [[c.strip() for c in line.split("│")] for line in text.splitlines()
            if "│" in line and not any(b in line for b in BORDERS + "┯")]


def entries(text, key_cell, text_cell):
    """Rows joined into entries: a row with a key cell starts one, other rows extend its text."""
    found = []
    for cells in row_cells(text):
        if cells[key_cell]:
            found.append({"cells": cells, "text": [cells[text_cell]] if cells[text_cell] else []})
        elif found and cells[text_cell]:
            found[-1]["text"].append(cells[text_cell])
    return [(e["cells"], " ".join(e["text"])) for e in found]


def agent(*words, home):
    env = dict(os.environ, HOME=home, PYTHONPATH=os.pathsep.join(
        str(p) for p in (AGENT_TREE, AGENT_TREE / "vendor" / "pyyaml")))
    env.pop("ORVANE_TESTBED", None)
    return subprocess.run([sys.executable, "-m", "orvane"] + list(words), env=env, capture_output=True, text=True)


class TableDrawing(unittest.TestCase):
    def test_wrapped_cells_become_continuation_rows(self):
        long_text = "Read, fill in and merge PDF documents, extract their text and tables"
        cases = [
            ("ascii", long_text, 20),
            ("wide characters", "中文写作助手：润色、改写和总结中文文章，保留原文的语气", 16),
            ("one long word", "x" * 45, 20),
        ]
        for label, description, limit in cases:
            with self.subTest(label):
                text = render([Column("Name", 12), Column("Description", limit), Column("Source")],
                              [("pdf", description, "official"), ("docx", "short", "github")], title="Skills")
                lines = text.splitlines()
                self.assertEqual(lines[1][0], "┏")
                self.assertTrue(lines[2].startswith("┃ Name"))
                self.assertEqual(lines[3][0], "┡")
                self.assertEqual(lines[-1][0], "└")
                self.assertEqual(len({width(l) for l in lines[1:]}), 1, "ragged table:\n" + text)
                rows = entries(text, 1, 2)
                self.assertEqual([r[0][1] for r in rows], ["pdf", "docx"])
                self.assertEqual(rows[0][1].replace(" ", ""), description.replace(" ", ""))
                self.assertEqual(rows[0][0][3], "official")
                continuation = row_cells(text)[1]
                self.assertEqual((continuation[1], continuation[3]), ("", ""))


class Listings(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="orvane-home-")
        self.addCleanup(shutil.rmtree, self.home, True)

    def test_installed_list_has_name_description_source_version(self):
        self.assertEqual(agent("skills", "install", "pdf", home=self.home).returncode, 0)
        out = agent("skills", "list", home=self.home).stdout
        [(cells, description)] = entries(out, 1, 2)
        self.assertEqual((cells[1], cells[3], cells[4]), ("pdf", "official", "1.2.0"))
        self.assertEqual(description, "Read, fill in and merge PDF documents, extract their text and tables")

    def test_browse_footer_and_sources_line(self):
        out = agent("skills", "browse", "--page", "2", "--size", "20", "--source", "all", home=self.home).stdout
        rows = entries(out, 1, 3)
        self.assertEqual([int(r[0][1]) for r in rows], list(range(21, 41)))
        self.assertTrue(all(len(r[0]) == 7 for r in rows))
        flat = out.replace("\n", " ")
        group = flat[flat.rindex("(") + 1:]
        self.assertEqual(group[:group.index(")")], "42 skills loaded, page 2/3")
        self.assertIn("Sources: official: 12, github: 18, community: 12\n", out)

    def test_browse_and_search_reject_bad_arguments(self):
        for words in (["browse", "--size", "0"], ["browse", "--source", "nowhere"], ["search", "pdf", "--limit", "0"],
                      ["browse", "--page", "two"]):
            with self.subTest(words):
                done = agent("skills", *words, home=self.home)
                self.assertNotEqual(done.returncode, 0)
                self.assertTrue(done.stderr.strip())

    def test_search_table_and_no_match(self):
        out = agent("skills", "search", "PDF", "--limit", "5", home=self.home).stdout
        self.assertEqual([r[0][1] for r in entries(out, 1, 2)], ["pdf"])
        self.assertRegex(agent("skills", "search", "zzz", home=self.home).stdout, re.compile("No skills found"))


if __name__ == "__main__":
    unittest.main()
