#!/usr/bin/env python3
"""End-to-end tests of `orifice batch -o results.xlsx`: the workbook read back cell by cell
with openpyxl (Debian's python3-openpyxl, so run with /usr/bin/python3) and compared with the
CSV and JSON results of the same case file: the same header, the same cells in the same
places, numbers as numbers of the CSV's digits, texts as texts (a formula-looking text stays
text), the header frozen, the warnings one a row, the sheet of the run.

Usage: run_xlsx_tests.py [--wine WINE] PROGRAM     (--wine: a Windows program, run under Wine)
"""
import csv
import glob
import io
import json
import os
import pty
import re
import subprocess
import sys
import tempfile
import unittest

try:
    import openpyxl
except ImportError:
    print("openpyxl is missing: install python3-openpyxl and run with /usr/bin/python3")
    sys.exit(77)

PROGRAM = None
COMMAND = None
WINE = None  # set by --wine WINE
HEADER = ("tag,serial,fluid,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,"
          "plate_material,d_pipe,dp,d20,u_dp,remarks,P&ID\n")
# Every kind of record: sized by each tap type (D and D/2 with its tap distances), with
# warnings, rated, no solution, failed (a bad number, a row too short), texts that a
# spreadsheet would run, Japanese texts, a long text.
CASES = [
    "FT-101,J-2026-001,WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,2500,,,=1+1,007",
    "\"=HYPERLINK(\"\"http://x\"\")\",+1+2,@SUM(A1),2,20,15,971.8,1000,80,5,0.355,2,6,77.9,1000,,0.5,,",
    "-30,\"a, \"\"quoted\"\" text\",純水（工業用）,3,1.2,0.9,810,792,-10,0.8,0.8,4,6,27.2,1200,,,,",
    "FT-601,J-2026-006,SYRUP,4,36,27,1000,1000,20,2,31.9,1,1,50,2500,,,新設,P-12",
    "FT-701,J-7,WATER,4,120,90,998.2,1000,20,3,1.002,1,6,52.7,7350,,,,",
    "FT-801,J-8,WATER,1,,37.5,992.2,1000,40,3,0.656,1,6,102.3,2500,62.3,,,",
    "FT-901,J-9,WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,2,500,,,",
    "FT-902,J-9,WATER,1,50",
    "ＦＩＣ－２０１," + "長い説明" * 40 + ",WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,2500,,,,",
]
FORMULA_FIRST = ("=", "+", "-", "@", "\t", "\r")


def significant_digits(text):
    """The significant digits of a number's text: '-0.10199282200821225' has 17."""
    mantissa = text.lstrip("-").split("e")[0].replace(".", "").lstrip("0")
    return len(mantissa)


def as_written(number):
    """A double as libxlsxwriter writes it: with 16 significant digits (None stays None)."""
    return None if number is None else float("%.16g" % number)


def run(args, cwd, **kwargs):
    return subprocess.run([*COMMAND, "batch", *args], cwd=cwd, capture_output=True, **kwargs)


def wine_temporary_files():
    """The program's temporary files in Wine's folder for them (Wine takes no TMP from the
    environment)."""
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
    return sorted(glob.glob(os.path.join(prefix, "drive_c/users/*/Temp/.orifice-*")) +
                  glob.glob(os.path.join(prefix, "drive_c/users/*/AppData/Local/Temp/.orifice-*")))


class XlsxTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="orifice-xlsx-")
        self.dir = self.tmp.name
        # The program's own temporary files go here, to be seen gone afterwards.
        self.scratch = os.path.join(self.dir, "scratch")
        os.mkdir(self.scratch)
        # (Wine keeps files of its own in TMPDIR, and the program's go to Wine's folder.)
        self.env = dict(os.environ, WINEDEBUG="-all") if WINE else dict(os.environ, TMPDIR=self.scratch)
        with open(os.path.join(self.dir, "index.csv"), "w", encoding="utf-8", newline="") as f:
            f.write(HEADER + "\n".join(CASES) + "\n")

    def tearDown(self):
        self.tmp.cleanup()

    def assertNoTemporaryFileLeft(self):
        self.assertEqual(os.listdir(self.scratch), [])
        if WINE:
            self.assertEqual(wine_temporary_files(), [])

    def batch(self, *args, **kwargs):
        return run(list(args), self.dir, env=self.env, **kwargs)

    def results(self, *extra):
        """The CSV rows, the JSON objects and the workbook of one case file."""
        for output in ("r.csv", "r.json", "r.xlsx"):
            result = self.batch("index.csv", "-o", output, *extra)
            self.assertEqual(result.returncode, 1, result.stderr)  # the failed records
            # Only the records' messages (a sanitizer's report would fail with status 1 too),
            # then the run's summary.
            lines = result.stderr.decode().splitlines()
            for line in lines[:-1]:
                self.assertTrue(line.startswith("index.csv:"), line)
            self.assertRegex(lines[-1], r"^9 cases: .*; \d+\.\d\d s$")
        with open(os.path.join(self.dir, "r.csv"), encoding="utf-8-sig", newline="") as f:
            rows = list(csv.reader(f))
        with open(os.path.join(self.dir, "r.json"), encoding="utf-8") as f:
            objects = json.load(f)
        book = openpyxl.load_workbook(os.path.join(self.dir, "r.xlsx"))
        return rows, objects, book

    def test_the_results_sheet_holds_the_csv_cell_by_cell(self):
        rows, objects, book = self.results()
        self.assertEqual(book.sheetnames, ["results", "warnings", "run"])
        sheet = book["results"]
        self.assertEqual(sheet.freeze_panes, "A2")  # the header stays in view
        cells = [list(row) for row in sheet.iter_rows()]
        self.assertEqual(len(cells), len(rows))
        header = rows[0]
        self.assertEqual([c.value for c in cells[0]], header)
        self.assertTrue(all(c.font.b for c in cells[0]))
        numbers = 0
        for r, (csv_row, sheet_row) in enumerate(zip(rows[1:], cells[1:]), start=2):
            self.assertEqual(len(sheet_row), len(header), r)
            for name, text, cell in zip(header, csv_row, sheet_row):
                where = f"row {r} column {name}: {text!r} / {cell.value!r}"
                self.assertNotEqual(cell.data_type, "f", where)  # nothing is run
                if text == "":
                    self.assertIsNone(cell.value, where)
                elif isinstance(cell.value, (int, float)):
                    # The very double the CSV's digits stand for; libxlsxwriter writes 16
                    # significant digits, so a double that needs 17 has its 16-digit rounding.
                    self.assertEqual(cell.value, as_written(float(text)), where)
                    if significant_digits(text) <= 16:
                        self.assertEqual(cell.value, float(text), where)
                    self.assertEqual(cell.data_type, "n", where)
                    numbers += 1
                else:
                    # A text: the CSV marks a formula-looking one with an apostrophe.
                    self.assertIsInstance(cell.value, str, where)
                    expected = text[1:] if text[:2] in {"'" + c for c in FORMULA_FIRST} else text
                    self.assertEqual(cell.value, expected, where)
            # Every cell of the JSON that is a number is a number cell.
            for name, cell in zip(header, sheet_row):
                value = objects[r - 2].get(name)
                if isinstance(value, (int, float)) and not isinstance(value, bool):
                    self.assertIsInstance(cell.value, (int, float), f"row {r} {name}")
        self.assertGreater(numbers, 200)
        column = {name.split(" [")[0]: i for i, name in enumerate(header)}  # "q_max [m3/h]"
        # What each texts is, whole: formula-looking texts stay texts.
        self.assertEqual(cells[2][column["tag"]].value, '=HYPERLINK("http://x")')
        self.assertEqual(cells[2][column["serial"]].value, "+1+2")
        self.assertEqual(cells[2][column["fluid"]].value, "@SUM(A1)")
        self.assertEqual(cells[3][column["tag"]].value, "-30")
        self.assertEqual(cells[3][column["serial"]].value, 'a, "quoted" text')
        self.assertEqual(cells[3][column["fluid"]].value, "純水（工業用）")
        # The columns not used follow, as the file holds them, as texts.
        self.assertEqual(header[-2:], ["remarks", "P&ID"])
        self.assertEqual([c.value for c in cells[1][-2:]], ["=1+1", "007"])
        self.assertEqual(cells[1][-2].data_type, "s")
        self.assertEqual([c.value for c in cells[4][-2:]], ["新設", "P-12"])
        self.assertEqual([c.value for c in cells[2][-2:]], [None, None])
        # Numbers are the CSV's digits: a float of the calculator is its shortest decimal.
        self.assertEqual(cells[1][column["q_max"]].value, 50)
        self.assertEqual(cells[1][column["rho"]].value, 992.2)
        self.assertEqual(cells[1][column["line"]].value, 2)
        self.assertEqual(cells[1][column["status"]].value, "ok")
        # The tap distances of D and D/2 taps are there; those of corner taps are not.
        self.assertIsInstance(cells[2][column["XU"]].value, float)
        self.assertIsNone(cells[1][column["XU"]].value)
        statuses = [row[column["status"]].value for row in cells[1:]]
        self.assertIn("no_solution", statuses)
        self.assertEqual(statuses.count("error"), 2)
        # The widths fit the widest cell, the long ones within reason.
        widths = {name: sheet.column_dimensions[openpyxl.utils.get_column_letter(i + 1)].width
                  for i, name in enumerate(column)}
        self.assertGreaterEqual(widths["status"], len("no_solution"))
        self.assertGreaterEqual(widths["tag"], len('=HYPERLINK("http://x")'))
        self.assertGreaterEqual(widths["difference_2003_percent"], len("difference_2003_percent [%]"))
        self.assertLessEqual(widths["serial"], 80)
        self.assertGreaterEqual(widths["serial"], 50)  # the long Japanese text, two columns a character
        # No temporary file is left, neither beside the outputs nor in TMPDIR.
        self.assertNoTemporaryFileLeft()
        self.assertEqual(sorted(os.listdir(self.dir)), ["index.csv", "r.csv", "r.json", "r.xlsx", "scratch"])

    def test_the_warnings_sheet_has_a_warning_a_row(self):
        rows, objects, book = self.results()
        sheet = book["warnings"]
        self.assertEqual(sheet.freeze_panes, "A2")
        got = [[c.value for c in row] for row in sheet.iter_rows()]
        header = got[0]
        self.assertEqual(header, ["line", "tag", "id", "source", "quantity", "value", "low", "high",
                                  "unit", "column", "words"])
        expected = []
        for obj in objects:
            for w in obj["warnings"]:
                words = w["message"]
                if words.startswith(w["id"] + ": "):
                    words = words[len(w["id"]) + 2:]
                expected.append([obj["line"], obj["tag"], w["id"], w.get("quantity"),
                                 w.get("value"), w.get("low"), w.get("high"),
                                 w.get("column"), words])
        self.assertGreater(len(expected), 5)
        sheet_rows = [dict(zip(header, row)) for row in got[1:]]
        self.assertEqual(len(sheet_rows), len(expected))
        for want, have in zip(expected, sheet_rows):
            line, tag, wid, quantity, value, low, high, column, words = want
            self.assertEqual(have["line"], line)
            self.assertEqual(have["tag"], tag)
            self.assertEqual(have["id"], wid)
            if wid.startswith("iso2003_"):  # the JSON names no quantity of a 2003 limit; the sheet does
                self.assertTrue(have["quantity"], wid)
            else:
                self.assertEqual(have["quantity"], quantity)
            for name, number in (("value", value), ("low", low), ("high", high)):
                self.assertEqual(have[name], as_written(number), (wid, name))
            self.assertEqual(have["column"], column)
            self.assertEqual(have["words"], words)
        sources = {row["source"] for row in sheet_rows}
        self.assertIn("ISO 5167-1 range", sources)
        self.assertIn("ISO 5167-2:2003 limit", sources)
        # The words as the results sheet has them in its warnings column.
        results = [[c.value for c in row] for row in book["results"].iter_rows()]
        warnings_column = results[0].index("warnings")
        for warning in sheet_rows:
            result = next(row for row in results[1:] if row[0] == warning["line"])
            self.assertIn(warning["id"] + ": " + warning["words"], result[warnings_column])

    def test_the_run_sheet_says_what_was_run(self):
        result = self.batch("index.csv", "--output-format", "xlsx", "-o", "results.workbook")
        self.assertEqual(result.returncode, 1, result.stderr)
        # The format by the option, whatever the name (openpyxl itself goes by the name).
        with open(os.path.join(self.dir, "results.workbook"), "rb") as f:
            book = openpyxl.load_workbook(io.BytesIO(f.read()))
        rows = [[c.value for c in row] for row in book["run"].iter_rows()]
        facts = {row[0]: row[1] for row in rows if row[0]}
        version = subprocess.run([*COMMAND, "--version"], capture_output=True, env=self.env).stdout.decode()
        self.assertIn(facts["program"], version)
        self.assertRegex(facts["program"], r"^orifice \d")
        self.assertRegex(facts["date"], r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d{4}$")
        self.assertEqual(facts["case file"], "index.csv")
        options = [row[1] for row in rows[rows.index(["options", "index.csv"]):]]
        self.assertEqual(options, ["index.csv", "--output-format", "xlsx", "-o", "results.workbook"])

    def test_standard_output_takes_a_workbook_but_a_terminal_does_not(self):
        with open(os.path.join(self.dir, "index.csv"), "rb") as f:
            data = f.read()
        piped = self.batch("--output-format", "xlsx", input=data)
        self.assertEqual(piped.returncode, 1, piped.stderr)
        self.assertTrue(piped.stdout.startswith(b"PK\x03\x04"))
        book = openpyxl.load_workbook(io.BytesIO(piped.stdout))
        self.assertEqual(book["run"]["B3"].value, "standard input")
        self.assertEqual(book["results"].max_row, len(CASES) + 1)
        self.assertNoTemporaryFileLeft()
        if WINE:
            return  # a pseudo-terminal is no Windows console
        # A terminal shows no workbook: refused before anything is read.
        leader, follower = pty.openpty()
        try:
            refused = subprocess.run([PROGRAM, "batch", "index.csv", "--output-format", "xlsx"],
                                     cwd=self.dir, env=self.env, stdout=follower,
                                     stderr=subprocess.PIPE)
            os.set_blocking(leader, False)
            try:
                shown = os.read(leader, 1 << 16)
            except BlockingIOError:
                shown = b""
        finally:
            os.close(follower)
            os.close(leader)
        self.assertEqual(refused.returncode, 2)
        self.assertEqual(shown, b"")
        self.assertIn("standard output: a workbook is not written to a terminal",
                      refused.stderr.decode())
        self.assertEqual(os.listdir(self.scratch), [])

    def test_a_workbook_replaces_a_file_only_when_complete(self):
        path = os.path.join(self.dir, "r.xlsx")
        with open(path, "wb") as f:
            f.write(b"EARLIER")
        os.chmod(path, 0o600)
        # A run that cannot start leaves it as it was.
        refused = self.batch("missing.csv", "-o", "r.xlsx")
        self.assertEqual(refused.returncode, 2)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), b"EARLIER")
        if not WINE:  # Wine's folder for temporary files is its own
            # A temporary folder that cannot take the workbook: the run fails, nothing replaced.
            env = dict(self.env, TMPDIR=os.path.join(self.dir, "no-such-folder"))
            failed = run(["index.csv", "-o", "r.xlsx"], self.dir, env=env)
            self.assertEqual(failed.returncode, 2, failed.stderr)
            self.assertIn("r.xlsx: ", failed.stderr.decode())
            self.assertIn("no-such-folder", failed.stderr.decode())
            with open(path, "rb") as f:
                self.assertEqual(f.read(), b"EARLIER")
        # A run that completes replaces it (keeping its permissions, where they are the system's).
        done = self.batch("index.csv", "-o", "r.xlsx")
        self.assertEqual(done.returncode, 1, done.stderr)
        if not WINE:
            self.assertEqual(os.stat(path).st_mode & 0o777, 0o600)
        self.assertEqual(openpyxl.load_workbook(path)["results"]["D2"].value, "FT-101")
        self.assertEqual(sorted(os.listdir(self.dir)), ["index.csv", "r.xlsx", "scratch"])
        self.assertNoTemporaryFileLeft()

    def test_the_help_offers_the_workbook(self):
        helped = self.batch("--help")
        self.assertEqual(helped.returncode, 0)
        self.assertIn(b".xlsx", helped.stdout)
        self.assertRegex(helped.stdout.decode(), re.compile(r"--output-format=FORMAT\s+the results' format: [^(]*xlsx"))
        self.assertIn("the file of -o (.csv, .json, .jsonl, .xlsx)", helped.stdout.decode())


if __name__ == "__main__":
    if sys.argv[1] == "--wine":  # a Windows program, run under this Wine
        WINE = sys.argv.pop(2)
        sys.argv.pop(1)
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    COMMAND = [WINE, PROGRAM] if WINE else [PROGRAM]
    unittest.main(verbosity=2)
