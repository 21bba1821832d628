"""The stand-in skills mirror's certificates: made anew at start when missing, not matching or
near expiry (a running mirror is restarted with them), kept while good."""

import json
import ssl
import subprocess
import unittest
import urllib.request

from testbed_support import TESTBED, Testbed, requires_tools

DAY = 86400


def openssl(*args, cwd=None):
    return subprocess.run(["openssl", *args], cwd=cwd, check=True, capture_output=True, text=True).stdout


@requires_tools("openssl")
class MirrorCertificates(unittest.TestCase):
    def setUp(self):
        self.bed = Testbed("no-wsl", self.addCleanup)
        self.dir = self.bed.state / "mirror"
        self.start()

    def start(self):
        subprocess.run([str(TESTBED / "mirror" / "start")], env=self.bed.env, check=True, capture_output=True)

    def pid(self):
        return (self.bed.state / "run" / "mirror.pid").read_text().strip()

    def good_for(self, name, seconds):
        done = subprocess.run(["openssl", "x509", "-checkend", str(seconds), "-noout", "-in", str(self.dir / name)],
                              capture_output=True)
        return done.returncode == 0

    def answers_over_tls(self):
        context = ssl.create_default_context(cafile=str(self.dir / "ca.pem"))
        port = (self.dir / "port").read_text().strip()
        with urllib.request.urlopen("https://127.0.0.1:%s/v1/skills?page=1&size=1" % port, context=context,
                                    timeout=30) as answer:
            return json.load(answer)["Total"]

    def expiring_pair(self):
        """A CA and server certificate that are valid, but for less than a day."""
        work = self.dir / "short"
        work.mkdir()
        ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
        openssl("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "1", "-subj", "/CN=short CA",
                "-addext", "basicConstraints=critical,CA:TRUE", cwd=work)
        openssl("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1", cwd=work)
        (work / "ext").write_text("subjectAltName=IP:127.0.0.1\n")
        openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                "-out", "server.pem", "-days", "1", "-extfile", "ext", cwd=work)
        for name in ("ca.key", "ca.pem", "server.key", "server.pem"):
            (work / name).replace(self.dir / name)

    def test_good_certificates_are_kept_and_the_running_mirror_stays(self):
        ca, pid = (self.dir / "ca.pem").read_bytes(), self.pid()
        self.assertTrue(self.good_for("ca.pem", 20 * DAY) and self.good_for("server.pem", 20 * DAY))
        self.start()
        self.assertEqual((self.dir / "ca.pem").read_bytes(), ca)
        self.assertEqual(self.pid(), pid)
        self.assertEqual(self.answers_over_tls(), 7)

    def test_bad_certificates_are_made_anew_and_the_mirror_restarted_with_them(self):
        other_ca = self.dir / "other-ca"
        other_ca.mkdir()
        openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                "-keyout", "ca.key", "-out", "ca.pem", "-days", "30", "-subj", "/CN=other", cwd=other_ca)
        damages = {
            "near expiry": self.expiring_pair,
            "server key missing": lambda: (self.dir / "server.key").unlink(),
            "CA that did not sign the server's": lambda: (other_ca / "ca.pem").replace(self.dir / "ca.pem"),
        }
        for name, damage in damages.items():
            with self.subTest(name):
                damage()
                ca, pid = (self.dir / "ca.pem").read_bytes(), self.pid()
                self.start()
                self.assertNotEqual(self.pid(), pid)
                self.assertNotEqual((self.dir / "ca.pem").read_bytes(), ca)
                self.assertTrue(self.good_for("ca.pem", 20 * DAY) and self.good_for("server.pem", 20 * DAY))
                self.assertEqual(self.answers_over_tls(), 7)


if __name__ == "__main__":
    unittest.main()
