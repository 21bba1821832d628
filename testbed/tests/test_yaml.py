"""The YAML reader that the agent's environment provides, on the files the back end writes."""

import unittest

from testbed_support import agent_import_path

agent_import_path()
import yaml  # noqa: E402

RECORD_FILE = """model:
  default: openrouter/anthropic/claude-sonnet-4
  provider: openrouter
  base_url: null
  context_length: 200000
terminal: null
memory:
  memory_enabled: true
  user_profile_enabled: null
  memory_char_limit: 2200
  user_char_limit: null
display: null
tts: null
stt:
  provider: local
mcp_servers:
  filesystem:
    args:
    - stdio
    command: npx
skills:
- web
- terminal

"""

SYNC_FILE = """model:
  default: "deep\\"seek\\\\chat"
  provider: "custom"
  base_url: "http://127.0.0.1:5/v1\\tx\\u00e9"

terminal:
  backend: local
"""


class Reading(unittest.TestCase):
    def test_files_written_by_the_back_end(self):
        record = yaml.safe_load(RECORD_FILE)
        self.assertEqual(record["model"], {"default": "openrouter/anthropic/claude-sonnet-4", "provider": "openrouter",
                                           "base_url": None, "context_length": 200000})
        self.assertIsNone(record["terminal"])
        self.assertEqual(record["mcp_servers"], {"filesystem": {"args": ["stdio"], "command": "npx"}})
        self.assertEqual(record["skills"], ["web", "terminal"])
        sync = yaml.safe_load(SYNC_FILE)["model"]
        self.assertEqual(sync["default"], 'deep"seek\\chat')
        self.assertEqual(sync["base_url"], "http://127.0.0.1:5/v1\txé")

    def test_scalars_and_blocks(self):
        cases = [
            ("a: '180'\n", {"a": "180"}),
            ("a: 180\n", {"a": 180}),
            ("a: ''\nb: ~\nc:\n", {"a": "", "b": None, "c": None}),
            ("a: |\n  one\n  two\nb: 1\n", {"a": "one\ntwo\n", "b": 1}),
            ("a: 'it''s'\n", {"a": "it's"}),
            ("a: {x: 1, 'y': [1, two]}\n", {"a": {"x": 1, "y": [1, "two"]}}),
            ("a: &k\n  v: 1\nb: *k\n", {"a": {"v": 1}, "b": {"v": 1}}),
            ("a: &k\n  v: 1\nb:\n  <<: *k\n  w: 2\n", {"a": {"v": 1}, "b": {"v": 1, "w": 2}}),
            ("a:\n  '<<': '<<'\n", {"a": {"<<": "<<"}}),  # only a plain "<<" merges
            ("a: |-\n  x\n   \n\n", {"a": "x\n "}),  # spaces past the indentation are content
            ("# only a comment\n", None),
            ("- k: v\n  w: 2\n- x\n", [{"k": "v", "w": 2}, "x"]),
        ]
        for text, expected in cases:
            with self.subTest(text):
                self.assertEqual(yaml.safe_load(text), expected)

    def test_refused_texts(self):
        for text in ("a: 1\n---\nb: 2\n", "a: 'open\n", "a: [1, 2\n", "a: *missing\n", "a:\n\tb: 1\n"):
            with self.subTest(text):
                with self.assertRaises(yaml.YAMLError):
                    yaml.safe_load(text)

    def test_explicit_keys_and_the_limit_of_implicit_ones(self):
        long_key = "k" * 1100
        self.assertEqual(yaml.safe_load("m:\n  ? %s\n  : v\n  ? b\n  :\n    - x\n  c: 1\n" % long_key),
                         {"m": {long_key: "v", "b": ["x"], "c": 1}})
        for text in ("m:\n  %s: v\n" % long_key, "m:\n  '%s': v\n" % long_key):
            with self.assertRaises(yaml.YAMLError):
                yaml.safe_load(text)

    def test_written_texts_read_back(self):
        data = {"skills": {"pdf": {"config": {"b": [1, {"c": None}], "a": "x: y"}, "enabled": False}},
                "texts": ["180", "true", "", "0123", "1e3", "two\nlines", "#x", "é"]}
        self.assertEqual(yaml.safe_load(yaml.safe_dump(data, sort_keys=False, allow_unicode=True)), data)
        self.assertEqual(yaml.safe_load(yaml.safe_dump(data)), data)


if __name__ == "__main__":
    unittest.main()
