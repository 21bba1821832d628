"""The agent's skills, config and set-up commands as the back end calls them."""

import unittest

from testbed_support import Testbed


class AgentCommands(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bed = Testbed("installed", cls.addClassCleanup)

    def test_skills_commands_words_and_exit_codes(self):
        cases = [
            ("skills install docx 2>&1", 0, "Installed"),
            ("skills install docx 2>&1", 0, "already installed"),
            ("skills install no-such-skill 2>&1", 1, "not found"),
            ("skills uninstall docx 2>&1", 0, "Removed"),
            ("skills uninstall docx 2>&1", 1, "not installed"),
            ("skills config pdf false 2>&1", 0, "disabled"),
            ("skills inspect \"it's \\$x\" 2>&1", 1, "skill 'it's $x' not found"),
            ("skills frobnicate 2>&1", 2, "invalid choice"),
        ]
        for words, code, text in cases:
            with self.subTest(words):
                done = self.bed.agent(words)
                self.assertEqual(done.returncode, code, done.stdout)
                self.assertIn(text, done.stdout)

    def test_inspect_front_matter_is_optional(self):
        with_head = self.bed.agent("skills inspect pdf").stdout
        self.assertTrue(with_head.startswith("---\n"))
        self.assertIn("\nversion: 1.2.0\n", with_head.split("\n---\n")[0])
        self.assertTrue(self.bed.agent("skills inspect jokes").stdout.startswith("# jokes\n"))

    def test_config_set_keeps_config_yaml_readable(self):
        done = self.bed.agent("config set skills.pdf.config '{\"b\":1,\"a\":\"x y\"}' 2>&1")
        self.assertEqual(done.returncode, 0, done.stdout)
        check = self.bed.wsl("source ~/.orvane/orvane-agent/.venv/bin/activate && python3 -c "
                             "'import yaml,os; c=yaml.safe_load(open(os.path.expanduser(\"~/.orvane/config.yaml\")));"
                             " print(c[\"skills\"][\"pdf\"][\"config\"], c[\"model\"][\"default\"])'", check=True)
        self.assertEqual(check.stdout.strip(), "{'b': 1, 'a': 'x y'} openrouter/anthropic/claude-sonnet-4")

    def test_interactive_setup_reads_lines_into_env(self):
        self.bed.agent("gateway setup telegram", input="tok-1\n\n")
        self.bed.agent("whatsapp", input="\n")
        env = (self.bed.agent_home / ".env").read_text()
        self.assertIn("\nTELEGRAM_BOT_TOKEN=tok-1\n", env)
        self.assertIn("\nWHATSAPP_ENABLED=true\n", env)
        self.assertNotIn("TELEGRAM_ALLOWED_USERS", env)
        self.assertEqual(self.bed.agent("gateway setup nowhere").returncode, 2)


if __name__ == "__main__":
    unittest.main()
