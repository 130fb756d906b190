#!/usr/bin/env python3
"""End-to-end tests of `orifice batch`: the built program run in a temporary folder on case
files, its results, sheets, messages and exit statuses compared with what the calculator
itself gives for the same cases.

Usage: run_batch_tests.py [--wine WINE] PROGRAM     (--wine: a Windows program, run under Wine)
"""
import csv
import io
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import run_sessions  # noqa: E402  (the transcripts' block expansion)

PROGRAM = None
HEADER = ("tag,serial,fluid,taps,q_max [{unit}],q_avg [{unit}],rho,rho_ref,t,p,viscosity,"
          "pipe_material,plate_material,d_pipe,dp\n")

# The cases of the session transcripts whose sheets the transcripts hold, with the block of
# each sheet: the same conditions typed into the dialog and given in a file.
M3H_CASES = [
    ("FT-301,J-2026-003,HOT WATER,2,20,15,971.8,1000,80,5,0.355,2,6,77.9,1000", "sheet-dd2-water80"),
    ("FT-301,J-2026-003,HOT WATER,2,20,15,971.8,1000,80,5,0.355,2,7,77.9,1000", "sheet-dd2-water80-sus316"),
    ("FT-101,J-2026-001,WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,2500", "sheet-corner-water40"),
    ("FT-101,J-2026-001,WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,2000", "sheet-corner-water40-dp2000"),
    ("FT-501,J-2026-005,WATER,1,50,0.00001,992.2,1000,40,3,0.656,1,6,102.3,2500", "sheet-corner-redav-zero"),
    ("FT-601,J-2026-006,SYRUP,4,36,27,1000,1000,20,2,31.9,1,1,50,2500", "sheet-vena-pipe-too-small"),
    ("FT-401,MEOH-LINE-2026-12-20-ABCD,Aメタノール（工業用）,3,1.2,0.9,810,792,-10,0.8,0.8,4,6,27.2,1200",
     "sheet-flange-methanol-minus10"),
]
KLH_CASES = [
    ("ＦＩＣ－２０１,J-2026-002,純水,4,12,9,998.2,1000,20,1.5,1.002,7,7,52.7,3000", "sheet-vena-t20-kl"),
]


WINE = None  # set by --wine WINE
ENV = None


def block(name):
    return run_sessions.convert("{{" + name + "}}", "cp932", name)


def printer_bytes(names):
    """What a printer receives for these sheets in one run: the first sheet begins with one
    line end, every later one with two, and the end of the run adds one."""
    out = b""
    for i, name in enumerate(names):
        out += (b"\r\n" if i == 0 else b"\r\n\r\n") + block(name)
    return out + b"\r\n"


def run(args, cwd, stdin=b""):
    return subprocess.run([*COMMAND, "batch", *args], cwd=cwd, input=stdin, capture_output=True,
                          env=ENV)


def float32(text):
    return struct.unpack("<f", struct.pack("<f", float(text)))[0]


class BatchTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="orifice-batch-")
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, text, encoding="utf-8"):
        with open(os.path.join(self.dir, name), "w", encoding=encoding, newline="") as f:
            f.write(text)

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def test_the_template_sizes_its_example(self):
        template = run(["--template"], self.dir)
        self.assertEqual(template.returncode, 0, template.stderr)
        with open(os.path.join(self.dir, "index.csv"), "wb") as f:
            f.write(template.stdout)
        sized = run(["index.csv"], self.dir)
        self.assertEqual(sized.returncode, 0, sized.stderr)
        self.assertEqual(sized.stderr, b"")
        rows = list(csv.DictReader(io.StringIO(sized.stdout.decode("utf-8-sig"))))
        self.assertEqual(len(rows), 1)
        self.assertEqual(rows[0]["status"], "ok")
        self.assertEqual(rows[0]["warnings"], "")
        self.assertGreater(float(rows[0]["d20"]), 0)

    def test_sheets_are_the_printer_bytes_of_the_sessions(self):
        for unit, cases, name in (("m3/h", M3H_CASES, "m3h"), ("kl/h", KLH_CASES, "klh")):
            with self.subTest(unit=unit):
                self.write(name + ".csv", HEADER.format(unit=unit) + "".join(c + "\n" for c, _ in cases))
                result = run([name + ".csv", "-o", name + "-results.csv", "--sheets", name + ".prn"], self.dir)
                # Two of the sessions' cases have numbers that are no solution (REDav 0, a
                # bore wider than its pipe): they fail the run and get their sheets all the
                # same, the very bytes the calculator printed.
                self.assertEqual(result.returncode, 1 if name == "m3h" else 0, result.stderr)
                self.assertEqual(result.stderr.decode().count(": the results are no solution of the case: "),
                                 2 if name == "m3h" else 0, result.stderr)
                expected = printer_bytes([b for _, b in cases])
                if name == "m3h":
                    # The dialog cut the fluid name after 20 bytes, in the middle of its last
                    # full-width character; a case file's text is cut before that character.
                    expected = expected.replace("Aメタノール（工業用".encode("cp932") + b"\x81",
                                                "Aメタノール（工業用".encode("cp932") + b" ")
                self.assertEqual(self.read(name + ".prn"), expected)

    def test_sheets_in_utf8_are_the_shift_jis_sheets_converted(self):
        self.write("m3h.csv", HEADER.format(unit="m3/h") + M3H_CASES[2][0] + "\n")
        result = run(["m3h.csv", "-o", "r.csv", "--sheets", "s.txt", "--sheets-encoding", "utf-8"], self.dir)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("s.txt"), run_sessions.sjis_to_utf8(printer_bytes([M3H_CASES[2][1]])))

    def test_bad_cells_are_errors_naming_the_line_and_the_others_are_sized(self):
        good = M3H_CASES[2][0]
        bad = good.replace(",2500", ',"2,500"')
        self.write("index.csv", HEADER.format(unit="m3/h") + good + "\n" + bad + "\n" + good + "\n")
        result = run(["index.csv", "-o", "results.json", "--sheets", "sheets.prn"], self.dir)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode(), 'index.csv:3: column \'dp\': "2,500" is not a number\n')
        results = json.loads(self.read("results.json"))
        self.assertEqual([r["status"] for r in results], ["ok", "error", "ok"])
        self.assertEqual([r["line"] for r in results], [2, 3, 4])
        self.assertEqual(results[1]["error"], 'column \'dp\': "2,500" is not a number')
        self.assertIsNone(results[1]["d20"])
        # A failed case gets no sheet.
        self.assertEqual(self.read("sheets.prn"), printer_bytes([M3H_CASES[2][1]] * 2))

    def test_results_read_back_bit_for_bit_in_every_format(self):
        self.write("index.csv", HEADER.format(unit="m3/h") + "".join(c + "\n" for c, _ in M3H_CASES))
        outputs = {}
        for name in ("r.csv", "r.json", "r.jsonl"):
            result = run(["index.csv", "-o", name], self.dir)
            self.assertEqual(result.returncode, 1, result.stderr)  # two cases have no solution
            outputs[name] = self.read(name)
        rows = list(csv.DictReader(io.StringIO(outputs["r.csv"].decode("utf-8-sig"))))
        array = json.loads(outputs["r.json"])
        lines = [json.loads(l) for l in outputs["r.jsonl"].decode().splitlines()]
        self.assertEqual(array, lines)
        self.assertEqual(len(rows), len(array))
        for row, obj in zip(rows, array):
            for key in ("d20", "BETA", "C", "E", "ALPHA", "REDav", "Qcal", "q_max", "rho"):
                if obj[key] is None:
                    self.assertEqual(row[key], "")
                    continue
                # The shortest decimal of a float reads back to that float exactly.
                self.assertEqual(float32(row[key]), float32(obj[key]), key)
                digits = row[key].lower().split("e")[0].lstrip("-").replace(".", "").strip("0")
                self.assertLessEqual(len(digits), 9, (key, row[key]))
        # REDav 0: the coefficients have no finite value, and the result says so.
        redav_zero = array[4]
        self.assertEqual(redav_zero["REDav"], 0)
        self.assertIsNone(redav_zero["BETA"])
        self.assertIn("not_finite", [w["id"] for w in redav_zero["warnings"]])
        self.assertEqual([r["status"] for r in array], ["ok"] * 4 + ["no_solution"] * 2 + ["ok"])
        # The corner case of 40 deg C water is inside every range; the too-small pipe is not.
        self.assertEqual(array[2]["warnings"], [])
        self.assertIn("V2", [w["id"] for w in array[5]["warnings"]])

    def test_bores_given_are_rated_and_give_back_the_sized_case(self):
        self.write("sized.csv", HEADER.format(unit="m3/h") + "".join(c + "\n" for c, _ in M3H_CASES[:4]))
        sized = run(["sized.csv", "-o", "sized.json"], self.dir)
        self.assertEqual(sized.returncode, 0, sized.stderr)
        sized = json.loads(self.read("sized.json"))
        # The same cases with the sized bore given: once the maximum flow blank, once dp.
        header = HEADER.format(unit="m3/h").rstrip("\n") + ",d20\n"
        rows = []
        for (case, _), result in zip(M3H_CASES[:4], sized):
            cells = case.split(",")
            for blank in (4, 14):  # q_max, dp
                rated = list(cells)
                rated[blank] = ""
                rows.append(",".join(rated) + "," + repr(result["d20"]) + "\n")
        self.write("rated.csv", header + "".join(rows))
        result = run(["rated.csv", "-o", "rated.json", "--sheets", "rated.prn"], self.dir)
        self.assertEqual(result.returncode, 0, result.stderr)
        rated = json.loads(self.read("rated.json"))
        self.assertEqual([r["solved"] for r in rated], ["q_max", "dp"] * 4)
        for i, r in enumerate(rated):
            original = sized[i // 2]
            for key in ("q_max", "dp"):
                self.assertLess(abs(r[key] / original[key] - 1), 1e-5, (i, key))
            # The sheet's case sizes the solved value back to the given bore.
            self.assertLess(abs(r["d20"] / r["d20_given"] - 1), 1e-5, i)
            self.assertEqual(float32(r["d20_given"]), float32(original["d20"]))
            self.assertIsInstance(r["q_max_2003"], (int, float))
        # A bore wider than the pipe is no orifice: the record fails, the others are rated.
        self.write("wide.csv", header + rows[0].replace("," + repr(sized[0]["d20"]), ",500") + rows[1])
        result = run(["wide.csv", "-o", "wide.json"], self.dir)
        self.assertEqual(result.returncode, 1)
        self.assertIn("wide.csv:2: the bore d20 = 500 mm is no orifice in this pipe", result.stderr.decode())
        wide = json.loads(self.read("wide.json"))
        self.assertEqual([r["status"] for r in wide], ["error", "ok"])
        # A record's result is its own whatever came before it: the failed rating after a
        # sized case with warnings (M3H_CASES[5]: its pipe is too small, V2) carries nothing
        # of that case's.
        self.write("after.csv", header + M3H_CASES[5][0] + ",\n" + rows[0].replace("," + repr(sized[0]["d20"]), ",500"))
        self.assertEqual(run(["after.csv", "-o", "after.json"], self.dir).returncode, 1)
        after = json.loads(self.read("after.json"))
        self.assertEqual([r["status"] for r in after], ["no_solution", "error"])
        self.assertIn("V2", [w["id"] for w in after[0]["warnings"]])
        for key in after[1]:
            if key != "line":
                self.assertEqual(after[1][key], wide[0][key], key)

    def test_vena_contracta_taps_are_outside_the_2003_standard(self):
        self.write("v.csv", HEADER.format(unit="kl/h") + KLH_CASES[0][0] + "\n")
        result = run(["v.csv", "-o", "v.json"], self.dir)
        self.assertEqual(result.returncode, 0, result.stderr)
        (r,) = json.loads(self.read("v.json"))
        for key in ("C_2003", "d20_2003", "difference_2003_percent", "PL_2003"):
            self.assertEqual(r[key], "not applicable", key)

    @unittest.skipUnless(shutil.which("pdftotext") and shutil.which("pdfinfo"), "poppler-utils missing")
    def test_pdf_pages_carry_the_sheets_title_block_warnings_comparison_and_table(self):
        header = HEADER.format(unit="m3/h").rstrip("\n") + ",project,revision,date,checked_by\n"
        rows = [M3H_CASES[2][0] + ",Plant A,C,2026-01-15,K. Sato",
                M3H_CASES[2][0].replace(",2500", ',"2,500"') + ",,,,",
                M3H_CASES[5][0] + ",,,,"]
        self.write("index.csv", header + "".join(r + "\n" for r in rows))
        result = run(["index.csv", "-o", "r.json", "--pdf", "sheets.pdf", "--project", "Line 7",
                      "--prepared-by", "T. Ito", "--date", "2026-02-01"], self.dir)
        if WINE:  # the Windows program has no PDF: it says so before it sizes anything
            self.assertEqual(result.returncode, 2)
            self.assertIn(b"--pdf: this build makes no PDF sheets", result.stderr)
            self.assertEqual(sorted(os.listdir(self.dir)), ["index.csv"])
            return
        self.assertEqual(result.returncode, 1)  # the bad cell; its case gets no page
        info = subprocess.run(["pdfinfo", "sheets.pdf"], cwd=self.dir, capture_output=True, text=True).stdout
        self.assertIn("Pages:           2", info)
        self.assertIn("Title:           FT-101, FT-601", info)
        self.assertIn("Creator:         orifice 4.61", info)
        fonts = subprocess.run(["pdffonts", "sheets.pdf"], cwd=self.dir, capture_output=True, text=True).stdout
        self.assertRegex(fonts, r"IPAGothic.* yes +yes")
        pages = subprocess.run(["pdftotext", "-layout", "sheets.pdf", "-"], cwd=self.dir,
                               capture_output=True).stdout.decode().split("\f")
        first, second = pages[0], pages[1]
        # The case file's title block wins over the options; the options fill the rest.
        for text in ("Plant A", "2026-01-15", "K. Sato", "T. Ito"):
            self.assertIn(text, first)
        for text in ("Line 7", "2026-02-01", "T. Ito"):
            self.assertIn(text, second)
        # Every line of the sheet is on its page (blanks between words may differ).
        sheet = run_sessions.sjis_to_utf8(block(M3H_CASES[2][1])).decode()
        page_words = first.split()
        for line in sheet.replace("\r", "").split("\n"):
            words = [w for w in line.split() if w.isprintable()]  # not the page eject
            if words:
                self.assertIn(words[-1], page_words, line)
        self.assertIn("ISO 5167-2:2003 beside the calculator", first)
        self.assertIn("Flow and differential pressure", first)
        self.assertRegex(first, r"100 +50\.00 +2500\.00")  # full scale of the transmitter
        self.assertRegex(first, r"50 +25\.00 +625\.00")    # half the flow, a quarter of dp
        # The pipe too small for vena contracta taps: its warnings in words, no 2003 figures.
        self.assertIn("V2: the diameter ratio BETA", second)
        self.assertIn("not applicable (vena contracta taps)", second)

    def test_a_run_that_cannot_start_changes_no_file(self):
        self.write("index.csv", "tag,bogus\nx,1\n")
        self.write("results.csv", "EARLIER RESULTS\n")
        cases = [
            (["index.csv", "-o", "results.csv"], "index.csv:1: "),
            (["missing.csv", "-o", "results.csv"], "missing.csv: cannot be opened"),
            (["--bogus", "index.csv"], "orifice batch: "),
            (["a.csv", "b.csv"], "orifice batch: "),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = run(args, self.dir)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(message, result.stderr.decode())
                self.assertEqual(self.read("results.csv"), b"EARLIER RESULTS\n")
        self.assertEqual(sorted(os.listdir(self.dir)), ["index.csv", "results.csv"])

    def test_an_output_that_cannot_be_written_fails_and_leaves_no_half_file(self):
        self.write("index.csv", HEADER.format(unit="m3/h") + M3H_CASES[2][0] + "\n")
        result = run(["index.csv", "-o", "no/such/folder/r.csv"], self.dir)
        self.assertEqual(result.returncode, 2)
        self.assertIn("no/such/folder/r.csv", result.stderr.decode())
        if os.path.exists("/dev/full"):
            result = run(["index.csv", "--sheets", "/dev/full/x"], self.dir)
            self.assertEqual(result.returncode, 2)
        self.assertEqual(sorted(os.listdir(self.dir)), ["index.csv"])

    def test_standard_input_and_help(self):
        data = (HEADER.format(unit="m3/h") + M3H_CASES[2][0] + "\n").encode()
        result = run(["-"], self.dir, stdin=data)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(result.stdout.startswith(b"\xef\xbb\xbfline,status,error,"))
        cp932 = run(["--csv-encoding", "cp932"], self.dir, stdin=data)
        self.assertFalse(cp932.stdout.startswith(b"\xef\xbb\xbf"))
        self.assertEqual(cp932.stdout.decode("cp932"), result.stdout.decode("utf-8-sig"))
        helped = run(["--help"], self.dir)
        self.assertEqual(helped.returncode, 0)
        self.assertIn(b"--sheets", helped.stdout)
        listed = subprocess.run([*COMMAND, "--help"], capture_output=True, env=ENV)
        self.assertIn(b"orifice batch", listed.stdout)


if __name__ == "__main__":
    if sys.argv[1] == "--wine":  # a Windows program, run under this Wine
        WINE = sys.argv.pop(2)
        sys.argv.pop(1)
        ENV = dict(os.environ, WINEDEBUG="-all")
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    COMMAND = [WINE, PROGRAM] if WINE else [PROGRAM]
    unittest.main(verbosity=2)
