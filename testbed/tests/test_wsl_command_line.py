"""The wsl stand-in starts commands as wsl.exe does: after -e the program with its arguments;
after "--", or without either, the distribution's default shell with -c and the command line
as Windows writes it, which that shell parses first."""

import os
import subprocess
import unittest

from testbed_support import Testbed


class WslCommandLine(unittest.TestCase):
    def setUp(self):
        self.bed = Testbed("fresh", self.addCleanup)

    def run_wsl(self, *args, shell=None):
        env = dict(self.bed.env)
        if shell:
            env["ORVANE_TESTBED_SHELL"] = shell
        return subprocess.run(["wsl", *args], env=env, capture_output=True, text=True, timeout=60)

    def test_exec_runs_the_program_with_its_arguments(self):
        script = 'X=1; printf "<%s>" "X=[$X]" "$@"'
        out = self.run_wsl("-d", "Ubuntu", "-e", "bash", "-c", script, "_", "", 'a "b"', "c\\", "$HOME")
        self.assertEqual(out.stdout, '<X=[1]><><a "b"><c\\><$HOME>')
        self.assertEqual(self.run_wsl("--exec", "printf", "%s", "a  b").stdout, "a  b")

    def test_after_the_separator_the_default_shell_parses_the_line_first(self):
        home = str(self.bed.home)
        cases = [
            # (arguments after "--", what bash -c finally prints)
            (["bash", "-c", 'X=1; echo "X=[$X]"'], "X=[]\n"),  # the outer shell expanded $X
            (["bash", "-c", "echo '$HOME'"], home + "\n"),     # single quotes inside double ones
            (["echo", "two\\\\ back c"], "two\\ back c\n"),     # two backslashes in double quotes: one
            (["echo", 'say "hi"'], 'say "hi"\n'),              # the escaped quotes survive
            (["echo", "tail\\"], "tail\\\n"),                  # no blank: the word passes as it is
            (["echo", "a b\\"], "a b\\\n"),                    # a quoted word's trailing backslash doubled
            (["echo", ""], "\n"),                              # an empty argument in double quotes
        ]
        for args, printed in cases:
            with self.subTest(args=args):
                self.assertEqual(self.run_wsl("-d", "Ubuntu", "--", *args).stdout, printed)
        # A command line without -e or "--" is the same, in the default distribution too.
        self.assertEqual(self.run_wsl("echo", "$HOME").stdout, home + "\n")

    def test_the_default_shell_is_a_setting(self):
        out = self.run_wsl("-d", "Ubuntu", "--", "echo", "$0", shell="sh")
        self.assertEqual(out.stdout, "sh\n")
        self.assertEqual(self.run_wsl("-d", "Ubuntu", "-e", "sh", "-c", "echo $0", shell="sh").stdout, "sh\n")

    def test_a_home_folder_of_another_name(self):
        env = dict(self.bed.env, ORVANE_TESTBED_HOME_NAME="a $b `c`")
        out = subprocess.run(["wsl", "-e", "bash", "-c", 'printf %s "$HOME"; test "$PWD" = "$HOME"'], env=env,
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(out.stdout, os.path.join(str(self.bed.state), "distros", "Ubuntu", "a $b `c`"))


    def test_a_command_line_longer_than_windows_takes_starts_nothing(self):
        wsl = subprocess.run(["bash", "-c", "command -v wsl"], env=self.bed.env, capture_output=True, text=True).stdout
        # The line: the quoted path, " -e bash -c ", the quoted command (its quotes escaped).
        room = 32766 - (len(wsl.strip()) + 2) - len(" -e bash -c ") - 2
        mark = self.bed.home / "ran"
        room -= len(": ''; touch " + str(mark))
        for text, fits in [("a" * room, True), ("a" * (room + 1), False), ('"' * (room // 2 + 1), False),
                           ("\U0001F680" * (room // 2 + 1), False), ("中" * room, True),
                           ('\\"' * (room // 4), True), ('\\"' * (room // 4 + 1), False)]:
            with self.subTest(text=text[:3], size=len(text), fits=fits):
                command = ": '" + text + "'; touch " + str(mark)
                out = self.run_wsl("-e", "bash", "-c", command)
                if fits:
                    self.assertEqual(out.returncode, 0, out.stderr[:200])
                    self.assertTrue(mark.exists())
                    mark.unlink()
                else:
                    self.assertEqual(out.returncode, 206)
                    self.assertEqual(out.stderr, "执行失败: The filename or extension is too long. (os error 206)\n")
                    self.assertFalse(mark.exists())

    def test_commands_can_run_as_a_user_who_is_not_root(self):
        env = dict(self.bed.env, ORVANE_TESTBED_RUN_AS="nobody")
        private = self.bed.home / "private"
        private.write_text("root's\n")
        private.chmod(0o600)
        for folder in [self.bed.home, *self.bed.home.parents]:
            if folder == self.bed.state.parent:
                break
            folder.chmod(0o755)
        out = subprocess.run(["wsl", "-e", "bash", "-c", "id -un; cat private"], env=env, capture_output=True,
                             text=True, timeout=60)
        self.assertEqual(out.stdout, "nobody\n")
        self.assertIn("Permission denied", out.stderr)


if __name__ == "__main__":
    unittest.main()
