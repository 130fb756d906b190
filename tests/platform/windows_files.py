#!/usr/bin/env python3
"""The Windows program's files under Wine on an English Windows (code page 1252), where a
Japanese name cannot be said in the ANSI code page: case files, results and sheets with
Japanese names, messages that name them in UTF-8, and the words of what went wrong, a
results file held open by another program (hold_file, as a spreadsheet holds the file it
shows) first of all.

Usage: windows_files.py WINE PROGRAM HOLD_FILE
"""
import contextlib
import os
import subprocess
import sys
import tempfile
import unittest

WINE = PROGRAM = HOLD_FILE = None
HEADER = ("tag,serial,fluid,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,"
          "plate_material,d_pipe,dp\n")
CASES = ("FT-101,J-2026-001,WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,2500\n"
         "ＦＩＣ－２０１,J-2026-002,純水,4,12,9,998.2,1000,20,1.5,1.002,7,7,52.7,3000\n")
HELD = "the file is open in another program (a spreadsheet?); close it there and try again"


def environment():
    """An English Windows: Wine takes its ANSI code page from the locale, C.UTF-8's is 1252."""
    return dict(os.environ, WINEDEBUG="-all", LC_ALL="C.UTF-8")


class WindowsFilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        query = subprocess.run([WINE, "reg", "query", r"HKLM\System\CurrentControlSet\Control\Nls\CodePage",
                                "/v", "ACP"], capture_output=True, env=environment(), timeout=120)
        assert b"1252" in query.stdout, "Wine's code page is not the English one: " + repr(query.stdout)

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="orifice-files-")
        self.dir = self.tmp.name
        self.write("計装.csv", HEADER + CASES)

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.dir, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def batch(self, *args):
        return subprocess.run([WINE, PROGRAM, "batch", *args], cwd=self.dir, capture_output=True,
                              env=environment(), timeout=120)

    def test_japanese_names_are_read_and_written(self):
        result = self.batch("計装.csv", "-o", "結果.csv", "--sheets", "計算書.prn")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(["計装.csv", "結果.csv", "計算書.prn"]))
        # The same as under a name the code page can say.
        self.write("index.csv", HEADER + CASES)
        ascii_named = self.batch("index.csv", "-o", "results.csv", "--sheets", "sheets.prn")
        self.assertEqual(ascii_named.returncode, 0, ascii_named.stderr.decode())
        self.assertEqual(self.read("結果.csv"), self.read("results.csv"))
        self.assertEqual(self.read("計算書.prn"), self.read("sheets.prn"))
        self.assertIn("ＦＩＣ－２０１".encode(), self.read("結果.csv"))

    def test_messages_name_the_file_in_utf8(self):
        result = self.batch("無い計装.csv")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.decode("utf-8"),
                         "orifice batch: 無い計装.csv: cannot be opened: there is no such file\n")
        self.write("悪い.csv", HEADER + CASES.replace(",3000", ',"3,000"'))
        result = self.batch("悪い.csv", "-o", "結果.json")
        self.assertEqual(result.returncode, 1)
        # The message, then the run's summary (its time left out).
        self.assertRegex(result.stderr.decode("utf-8"),
                         r'\A悪い\.csv:3: column \'dp\': "3,000" is not a number \(a comma is no thousands '
                         r'separator, nor a decimal point without --decimal-comma\)\n'
                         r'2 cases: 1 sized, 1 failed \(line 3\); \d+\.\d\d s\n\Z')

    @contextlib.contextmanager
    def held(self, name):
        """`name` held open, as a spreadsheet holds it, while the block runs."""
        holder = subprocess.Popen([WINE, HOLD_FILE, name], cwd=self.dir, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, env=environment())
        try:
            self.assertEqual(holder.stdout.readline(), b"held\n")
            yield
        finally:
            holder.stdin.close()
            holder.stdout.close()
            holder.wait(60)

    def test_a_results_file_held_open_by_a_spreadsheet(self):
        self.write("結果.csv", "EARLIER RESULTS\n")
        with self.held("結果.csv"):
            result = self.batch("計装.csv", "-o", "結果.csv", "--sheets", "計算書.prn")
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stderr.decode("utf-8"), f"orifice batch: 結果.csv: {HELD}\n")
            self.assertEqual(self.read("結果.csv"), b"EARLIER RESULTS\n")
        # A case file it holds is read all the same.
        self.write("held.csv", HEADER + CASES)
        with self.held("held.csv"):
            result = self.batch("held.csv", "-o", "r.json")
            self.assertEqual(result.returncode, 0, result.stderr.decode())
        # Nothing of the failed output is left beside it, and the sheets of that run did not
        # take their name either: all the outputs of a run, or none.
        self.assertEqual(sorted(os.listdir(self.dir)),
                         sorted(["計装.csv", "結果.csv", "held.csv", "r.json"]))

    def test_the_words_of_other_failures(self):
        os.mkdir(os.path.join(self.dir, "フォルダ"))
        cases = [
            (["計装.csv", "-o", "無い/結果.csv"], "orifice batch: 無い/結果.csv: the folder does not exist", 2),
            (["計装.csv", "-o", "フォルダ"], "orifice batch: フォルダ: is a folder, not a file name", 2),
            (["フォルダ"], "orifice batch: フォルダ: cannot be opened: is a folder, not a file", 2),
        ]
        for args, message, status in cases:
            with self.subTest(args=args):
                result = self.batch(*args)
                self.assertEqual(result.returncode, status, result.stderr.decode())
                self.assertEqual(result.stderr.decode("utf-8"), message + "\n")
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(["計装.csv", "フォルダ"]))


if __name__ == "__main__":
    WINE, PROGRAM, HOLD_FILE = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    del sys.argv[1:4]
    unittest.main(verbosity=2)
