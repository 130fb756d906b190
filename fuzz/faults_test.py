#!/usr/bin/env python3
"""End-to-end faults the session harness cannot stage: the built calculator run with its
standard input or output closed, and with its output piped into `head -c 100`.

  faults_test.py PROGRAM

Each run has a generous safety limit only to turn a hang into a failure; nothing is timed.
"""
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
HANG_LIMIT = 120  # seconds; a run that needs this long has hung


def run_shell(script):
    with tempfile.TemporaryDirectory() as folder:
        return subprocess.run(["bash", "-c", script, "fault", PROGRAM], cwd=folder,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=HANG_LIMIT)


class FaultTest(unittest.TestCase):
    def test_closed_standard_input_is_the_input_error_f6500(self):
        r = run_shell('"$1" <&-')
        self.assertEqual(r.returncode, 1)
        self.assertTrue(r.stderr.startswith(b"\r\nrun-time error F6500: READ(CON)\r\n- "), r.stderr)
        self.assertTrue(r.stderr.endswith(b"\r\n"))
        self.assertEqual(r.stderr.count(b"\r\n"), 3)
        # The screen was cleared, the print question asked, and its line ended.
        self.assertTrue(r.stdout.startswith(b"\x1b[2J\r\n\r\n"), r.stdout[:20])
        self.assertTrue(r.stdout.endswith(b"): \r\n"), r.stdout[-20:])

    def test_closed_standard_output_ends_quietly(self):
        r = run_shell('yes 2 | "$1" >&-; echo "status $?" >&2')
        self.assertEqual(r.stderr, b"status 1\n")

    def test_a_broken_pipe_ends_the_run_quietly(self):
        # Answers of 2 keep the run going round for ever; only the closed pipe ends it.
        r = run_shell('yes 2 | "$1" 2>err | head -c 100 >out; '
                      'echo "${PIPESTATUS[1]} $(wc -c <out) $(wc -c <err)"')
        self.assertEqual(r.stdout, b"1 100 0\n")

    def test_end_of_input_at_the_print_question(self):
        r = run_shell('"$1" </dev/null')
        self.assertEqual(r.returncode, 1)
        self.assertTrue(r.stderr.startswith(b"\r\nrun-time error F6501: READ(CON)\r\n- "), r.stderr)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    PROGRAM = os.path.abspath(sys.argv.pop())
    unittest.main(verbosity=2)
