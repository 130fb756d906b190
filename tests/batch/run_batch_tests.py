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
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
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


def results_rows(data):
    """The rows of a results CSV, each a dict by column name: the unit in brackets that a
    heading gives ("dp [mmH2O]") taken off."""
    reader = csv.reader(io.StringIO(data.decode("utf-8-sig"), newline=""))
    names = [heading.split(" [")[0] for heading in next(reader)]
    return [dict(zip(names, row)) for row in reader]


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


# The summary a run ends with on standard error; its time is left out of the comparisons.
SUMMARY = re.compile(r"^(\d+ cases?: [^\n]*); (\d+\.\d+ s|\d+ min \d\d s|\d+ h \d\d min)\n\Z", re.M)


def split_summary(stderr):
    """The messages of a run's standard error and its summary without the time (None when
    there is none)."""
    text = stderr.decode()
    match = SUMMARY.search(text)
    if not match:
        return text, None
    return text[:match.start()], match.group(1)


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
        self.assertEqual(split_summary(sized.stderr), ("", "1 case: 1 sized"))
        rows = results_rows(sized.stdout)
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
        why = ('column \'dp\': "2,500" is not a number (a comma is no thousands separator, nor a decimal '
               'point without --decimal-comma)')
        self.assertEqual(result.stderr.decode().splitlines()[0], "index.csv:3: " + why)
        results = json.loads(self.read("results.json"))
        self.assertEqual([r["status"] for r in results], ["ok", "error", "ok"])
        self.assertEqual([r["line"] for r in results], [2, 3, 4])
        self.assertEqual(results[1]["error"], why)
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
        rows = results_rows(outputs["r.csv"])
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
            # The result shows the plate given; the calculator's sizing of the solved value
            # gives it back, in a column of its own.
            self.assertEqual(float32(r["d20"]), float32(r["d20_given"]), i)
            self.assertLess(abs(r["d20_resized"] / r["d20_given"] - 1), 1e-5, i)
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
        if WINE:  # the Windows program has no PDF: it says so, and what to do, before any work
            self.assertEqual(result.returncode, 2)
            self.assertIn(b"--pdf: the Windows program makes no PDF; nothing was sized.", result.stderr)
            self.assertIn(b"run orifice pdf on Linux", result.stderr)
            self.assertEqual(sorted(os.listdir(self.dir)), ["index.csv"])
            return
        self.assertEqual(result.returncode, 1)  # the bad cell; its case gets no page
        info = subprocess.run(["pdfinfo", "sheets.pdf"], cwd=self.dir, capture_output=True, text=True).stdout
        self.assertIn("Pages:           2", info)
        self.assertIn("Title:           FT-101 … (2 sheets)", info)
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
        self.assertIn("ISO 5167-1:1991 beside ISO 5167-2:2003", first)
        self.assertIn("Transmitter: flow and DP", first)
        # Full scale and half the flow (a quarter of dp) on the range of 2500 mmH2O.
        self.assertRegex(first, r"100 +50\.00 +100\.0 +2500 +20\.00 +20\.00")
        self.assertRegex(first, r"50 +25\.00 +25\.0 +625 +12\.00 +8\.00")
        self.assertIn("1 / 2", first)
        # The pipe too small for vena contracta taps: its warnings in words, no 2003 figures.
        # Its bore is wider than the pipe: no solution, and its title block says so.
        self.assertIn("diameter ratio BETA", second)
        self.assertIn("does not cover vena contracta", second)
        self.assertIn("NO SOLUTION", second)
        self.assertIn("解なし", second)
        self.assertNotIn("NO SOLUTION", first)
        self.assertNotIn("OUT OF RANGE", first)

    def test_one_stray_byte_in_a_utf8_file_is_the_error_of_its_record_alone(self):
        rows = [M3H_CASES[2][0].replace("WATER", "冷却水").replace("FT-101", "FT-10%d" % i) for i in range(1, 5)]
        text = HEADER.format(unit="m3/h") + "".join(r + "\n" for r in rows)
        data = text.encode("utf-8")
        # A byte of a Windows code page in the third case's fluid: before the fix, the whole
        # file was read as CP932 and every 冷却水 became 蜀ｷ蜊ｴ豌ｴ without a word.
        stray = data.replace("FT-103,J-2026-001,冷却水".encode(), b"FT-103,J-2026-001,\x93cold\x94")
        for name, first in (("stray-late.csv", stray),
                            ("stray-first.csv", stray.replace(b"FT-101,J-2026-001,\xe5\x86\xb7", b"FT-101,J-2026-001,\x93", 1))):
            with self.subTest(file=name):
                with open(os.path.join(self.dir, name), "wb") as f:
                    f.write(first)
                result = run([name, "-o", "r.json", "--sheets", "s.prn"], self.dir)
                self.assertEqual(result.returncode, 1)
                errors = result.stderr.decode().splitlines()
                self.assertIn(name + ':4: column \'fluid\' holds bytes that are not UTF-8: "\\x93cold\\x94"', errors)
                records = json.loads(self.read("r.json"))
                self.assertEqual(records[2]["status"], "error")
                self.assertEqual((records[2]["tag"], records[2]["serial"], records[2]["fluid"]),
                                 ("FT-103", "J-2026-001", None))
                for r in records:
                    if r["status"] == "ok":
                        self.assertEqual(r["fluid"], "冷却水")
                self.assertIn("冷却水".encode("cp932"), self.read("s.prn"))
                self.assertEqual(self.read("s.prn").count(b"\x0c"), sum(r["status"] == "ok" for r in records))

    def test_detection_decides_late_in_a_file_and_never_misreads(self):
        good = M3H_CASES[2][0]
        ascii_rows = "".join(good.replace("FT-101", "FT-%05d" % i) + "\n" for i in range(900))  # > 64 KiB
        header = HEADER.format(unit="m3/h")
        late = good.replace("WATER", "冷却水")
        for name, encoding in (("late-cp932.csv", "cp932"), ("late-utf8.csv", "utf-8")):
            with self.subTest(file=name):
                self.write(name, header + ascii_rows + late + "\n", encoding)
                result = run([name, "-o", "r.json"], self.dir)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(json.loads(self.read("r.json"))[-1]["fluid"], "冷却水")
        # Bytes that fit neither: in the first 64 KiB nothing is read; later, the cases before
        # their line are sized and the error ends the file.
        bad = good.replace("WATER", "\x82\xa0\xff")
        for name, prefix, status in (("bad-early.csv", "", 2), ("bad-late.csv", ascii_rows, 1)):
            with self.subTest(file=name):
                with open(os.path.join(self.dir, name), "wb") as f:
                    f.write((header + prefix).encode() + bad.encode("latin-1") + b"\n")
                line = 2 + prefix.count("\n")
                result = run([name, "-o", "r.csv"], self.dir)
                self.assertEqual(result.returncode, status)
                # A run that could not start has no summary.
                self.assertEqual(split_summary(result.stderr),
                                 ("%s:%d: the file is neither UTF-8 nor CP932: line %d, column 19 (byte 0x82) "
                                  "is not UTF-8, line %d, column 21 (byte 0xFF) is not CP932; name its encoding "
                                  "with --encoding utf-8 or --encoding cp932 to read the cells that fit it\n"
                                  % (name, line, line, line),
                                  "901 cases: 900 sized, 1 failed (line %d)" % line if status == 1 else None))
                if status == 1:
                    rows = results_rows(self.read("r.csv"))
                    self.assertEqual(len(rows), 901)
                    self.assertEqual(rows[-1]["status"], "error")
                    self.assertEqual(rows[-1]["line"], str(line))
                # Named, the encoding reads the cells that fit it.
                named = run([name, "--encoding", "cp932", "-o", "r.csv"], self.dir)
                self.assertEqual(named.returncode, 1)
                self.assertIn(':%d: column \'fluid\' holds bytes that are not CP932: "\\x82\\xA0\\xFF"' % line,
                              named.stderr.decode())

    def test_cases_whose_numbers_are_no_solution_fail_and_keep_the_calculators_numbers(self):
        head = "tag,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp\n"
        cases = [  # the case, the status, what the reason says
            ("OK,1,50,37.5,992.2,1000,40,3,0.656,1,102.3,6,2500", "ok", None),
            ("VC,4,120,90,998.2,1000,20,5,1.002,1,52.7,6,7350", "no_solution",
             "the flow coefficient ALPHA = 234.37492 stands for the discharge coefficient ALPHA * sqrt(1 - BETA^4)"),
            ("Q1E9,1,1e9,8e8,998.2,1000,20,5,1.002,1,102.3,6,2500", "no_solution",
             "BETA, BETA2, C, E, ALPHA, dt, d20 have no finite value"),
            ("Q3E38,1,3e38,1e38,998.2,1000,20,5,1.002,1,102.3,6,2500", "no_solution",
             "the bore dt = 0 mm is not between 0 and the pipe diameter Dt = 102.3 mm"),
            ("C1,1,20,15,998.2,1000,20,5,1000,1,52.7,6,2500", "no_solution",
             "the discharge coefficient C = 1.2704092 is not between 0 and 1"),
            ("LOWRE,1,20,15,998.2,1000,20,5,300,1,52.7,6,2500", "ok", None),
        ]
        self.write("impossible.csv", head + "".join(c + "\n" for c, _, _ in cases))
        outputs = {}
        for name in ("r.csv", "r.json"):
            result = run(["impossible.csv", "-o", name, "--sheets", "s.prn"], self.dir)
            self.assertEqual(result.returncode, 1)
            messages, summary = split_summary(result.stderr)
            errors = messages.splitlines()
            self.assertEqual(len(errors), 4, errors)
            self.assertEqual(summary, "6 cases: 2 sized, 4 with no solution (lines 3, 4, 5, 6); 1 with warnings")
            outputs[name] = self.read(name)
        rows = results_rows(outputs["r.csv"])
        objects = json.loads(outputs["r.json"])
        for (case, status, reason), row, obj in zip(cases, rows, objects):
            with self.subTest(case=case):
                self.assertEqual(row["status"], status)
                self.assertEqual(obj["status"], status)
                ids = [w["id"] for w in obj["warnings"]]
                if reason is None:
                    self.assertEqual(obj["error"], None)
                    self.assertNotIn("no_solution", ids)
                    continue
                self.assertTrue(obj["error"].startswith("the results are no solution of the case: "), obj["error"])
                self.assertIn(reason, obj["error"])
                self.assertEqual(ids[-1], "no_solution")
                self.assertEqual(obj["warnings"][-1]["message"], obj["error"])
                self.assertIn("impossible.csv:%d: %s" % (obj["line"], obj["error"]), errors)
                # The numbers are there, as the calculator has them.
                self.assertIsNotNone(obj["Qcal"])
                self.assertEqual(row["Dt"], repr(obj["Dt"]) if obj["Dt"] is not None else "")
        vc = objects[1]
        self.assertEqual((vc["d20"], vc["PL"], vc["ALPHA"]), (3.885277, -885.3233, 234.37492))
        # Every case, a solution or not, gets the calculator's sheet.
        self.assertEqual(self.read("s.prn").count(b"\x0c"), len(cases))

    def test_a_failed_record_keeps_what_identifies_it(self):
        good = M3H_CASES[2][0]
        rows = [good.replace(",2500", ",x"),                               # a bad number
                good.replace("FT-101", '"FT\n101"').replace(",2500", ",x"),  # a tag that cannot be
                good + ",extra"]                                            # cells not told apart
        self.write("index.csv", HEADER.format(unit="m3/h") + "".join(r + "\n" for r in rows))
        self.assertEqual(run(["index.csv", "-o", "r.json"], self.dir).returncode, 1)
        got = [(r["status"], r["tag"], r["serial"], r["fluid"]) for r in json.loads(self.read("r.json"))]
        self.assertEqual(got, [("error", "FT-101", "J-2026-001", "WATER"),
                               ("error", None, "J-2026-001", "WATER"),
                               ("error", None, None, None)])

    def test_results_name_their_units_codes_and_digits_as_the_sheet_does(self):
        # dp in kPa, the pipe in inches, the flow in kg/h: with --units input each is written
        # in that unit, then in the calculator's; without, in the calculator's alone.
        head = ("tag,taps,q_max [kg/h],q_avg [kg/h],rho,rho_ref,t [degC],p,viscosity [mPa.s],"
                "pipe_material,plate_material,d_pipe [in],dp [kPa]\n")
        self.write("units.csv", head + "FT-1,3,36000,27000,992.2,1000,40,3,0.656,SGP,SUS 304,4.026,24.5\n"
                   "FT-2,1,50000,37500,992.2,1000,40,3,0.656,1,6,4.026,24.5\n")
        plain = run(["units.csv", "-o", "plain.csv"], self.dir)
        self.assertEqual(plain.returncode, 0, plain.stderr)
        header = self.read("plain.csv").decode("utf-8-sig").splitlines()[0].split(",")
        for heading in ("dp [mmH2O]", "d20 [mm]", "q_max [m3/h]", "u_C [%]", "t [deg C]", "p [kgf/cm2]",
                        "viscosity [cP]", "d_pipe [mm]", "PL_2003 [mmH2O]", "taps", "taps_code",
                        "pipe_material", "pipe_material_code", "BETA", "warnings"):
            self.assertIn(heading, header)
        inputs = run(["units.csv", "-o", "inputs.csv", "--units", "input"], self.dir)
        self.assertEqual(inputs.returncode, 0, inputs.stderr)
        text = self.read("inputs.csv").decode("utf-8-sig")
        reader = csv.reader(io.StringIO(text, newline=""))
        headings = next(reader)
        cells = [dict(zip(headings, row)) for row in reader]
        # A unit that converts: its column, then the calculator's; one that only renames
        # (mPa.s is cP, degC is deg C): its column alone.
        at = headings.index("dp [kPa]")
        self.assertEqual(headings[at + 1], "dp [mmH2O]")
        self.assertEqual(headings[headings.index("d_pipe [in]") + 1], "d_pipe [mm]")
        self.assertEqual(headings[headings.index("q_max [kg/h]") + 1], "q_max [m3/h]")
        self.assertIn("viscosity [mPa.s]", headings)
        self.assertNotIn("viscosity [cP]", headings)
        self.assertNotIn("t [degC]", headings)  # the heading names the unit as documented
        self.assertIn("t [deg C]", headings)
        plain_rows = results_rows(self.read("plain.csv"))
        for row, plain_row in zip(cells, plain_rows):
            self.assertEqual((row["dp [kPa]"], row["d_pipe [in]"]), ("24.5", "4.026"))
            self.assertEqual(row["dp [mmH2O]"], plain_row["dp"])
            self.assertEqual(row["d_pipe [mm]"], plain_row["d_pipe"])
            self.assertEqual(row["q_max [m3/h]"], plain_row["q_max"])
            # Every other column as without the option.
            for heading, value in row.items():
                name = heading.split(" [")[0]
                if name not in ("dp", "d_pipe", "q_max", "q_avg"):
                    self.assertEqual(value, plain_row[name], heading)
        self.assertEqual([r["q_max [kg/h]"] for r in cells], ["36000", "50000"])
        # JSON keys have one unit each: the option is refused for them.
        refused = run(["units.csv", "-o", "r.json", "--units", "input"], self.dir)
        self.assertEqual(refused.returncode, 2)
        self.assertIn("--units input", refused.stderr.decode())
        self.assertFalse(os.path.exists(os.path.join(self.dir, "r.json")))

        # Names beside codes, the sheet's names; a name reads back as its code.
        self.assertEqual([(r["taps"], r["taps_code"]) for r in plain_rows],
                         [("フランジタップ", "3"), ("コ－ナ－タップ", "1")])
        self.assertEqual([(r["pipe_material"], r["pipe_material_code"], r["plate_material"],
                           r["plate_material_code"]) for r in plain_rows],
                         [("SS41P", "1", "SUS304", "6")] * 2)
        cp932 = run(["units.csv", "-o", "cp932.csv", "--csv-encoding", "cp932"], self.dir)
        self.assertEqual(cp932.returncode, 0, cp932.stderr)
        self.assertIn(",コ－ナ－タップ,1,".encode("cp932"), self.read("cp932.csv"))

        # Numbers: the uncertainty of C is the float BETA's, rounded in the CSV; the JSON
        # keeps the float's shortest digits and every double in full.
        self.write("beta.csv", HEADER.format(unit="m3/h") + M3H_CASES[0][0] + "\n")
        self.assertEqual(run(["beta.csv", "-o", "b.csv"], self.dir).returncode, 0)
        self.assertEqual(run(["beta.csv", "-o", "b.json"], self.dir).returncode, 0)
        row = results_rows(self.read("b.csv"))[0]
        obj = json.loads(self.read("b.json"))[0]
        self.assertGreater(obj["BETA"], 0.6)
        self.assertEqual(obj["u_C"], obj["BETA"])  # the float, with the float's digits
        self.assertEqual(float32(row["u_C"]), float32(float("%.2g" % obj["BETA"])))
        for key in ("u_C", "u_flow", "u_C_2003", "u_flow_2003"):
            self.assertEqual(row[key], "%.2g" % obj[key], key)
        self.assertEqual(float(row["difference_2003_percent"]), float("%.4g" % obj["difference_2003_percent"]))
        self.assertGreater(len(repr(obj["u_C_2003"])), 4)  # the double in full
        # The flow the 2003 solution was given is the case's float.
        self.assertEqual(row["q_max_2003"], row["q_max"])
        self.assertEqual(obj["q_max_2003"], obj["q_max"])

    def test_texts_a_spreadsheet_would_run_are_text_in_the_csv(self):
        good = M3H_CASES[2][0]
        self.write("index.csv", HEADER.format(unit="m3/h") +
                   good.replace("FT-101", '"=HYPERLINK(""http://x"",""y"")"').replace("WATER", "@SUM(A1)") + "\n" +
                   good.replace("FT-101", "-1+2").replace("J-2026-001", "+81") + "\n")
        self.assertEqual(run(["index.csv", "-o", "r.csv"], self.dir).returncode, 0)
        self.assertEqual(run(["index.csv", "-o", "r.json"], self.dir).returncode, 0)
        rows = results_rows(self.read("r.csv"))
        self.assertEqual([(r["tag"], r["serial"], r["fluid"]) for r in rows],
                         [("'=HYPERLINK(\"http://x\",\"y\")", "J-2026-001", "'@SUM(A1)"),
                          ("'-1+2", "'+81", "WATER")])
        self.assertEqual(rows[0]["t"], "40")
        objects = json.loads(self.read("r.json"))
        self.assertEqual(objects[0]["tag"], '=HYPERLINK("http://x","y")')
        self.assertEqual(objects[1]["tag"], "-1+2")

    def test_temperatures_below_absolute_zero_or_outside_the_expansion_tables(self):
        good = M3H_CASES[2][0]  # 40 deg C, SS41P pipe, SUS304 plate
        self.write("index.csv", HEADER.format(unit="m3/h") + good.replace(",40,3,", ",-274,3,") + "\n" +
                   good.replace(",40,3,", ",-10,3,") + "\n" + good + "\n")
        result = run(["index.csv", "-o", "r.json"], self.dir)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(split_summary(result.stderr),
                         ('index.csv:2: column \'t\': "-274" is below absolute zero (-273.15 deg C)\n',
                          "3 cases: 2 sized, 1 failed (line 2); 1 with warnings"))
        objects = json.loads(self.read("r.json"))
        self.assertEqual([r["status"] for r in objects], ["error", "ok", "ok"])
        self.assertEqual([w["message"] for w in objects[1]["warnings"] if w["id"] == "outside_expansion_table"],
                         ["t = -10 deg C is outside 0 to 500 deg C, the range of the expansion table of the "
                          "pipe material SS41P: the coefficient of its first row is used"])
        self.assertEqual(objects[2]["warnings"], [])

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

    def test_the_summary_quiet_and_max_errors(self):
        good = M3H_CASES[2][0]
        rows = [good] + [good.replace(",2500", ",x%d" % i) for i in range(150)]
        self.write("index.csv", HEADER.format(unit="m3/h") + "".join(r + "\n" for r in rows))
        every = ["index.csv:%d: column 'dp': \"x%d\" is not a number" % (i + 3, i) for i in range(150)]
        not_shown = "orifice batch: %d more errors not shown (--max-errors %d); every one is in the results"
        summary = "151 cases: 1 sized, 150 failed (lines 3, 4, 5, 6, 7, ...)"
        cases = [  # the options, the messages shown
            ([], every[:100] + [not_shown % (50, 100)]),
            (["--max-errors", "3"], every[:3] + [not_shown % (147, 3)]),
            (["--max-errors", "150"], every),
            (["--max-errors", "0"], every),
        ]
        for options, shown in cases:
            with self.subTest(options=options):
                result = run(["index.csv", "-o", "r.csv", *options], self.dir)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(split_summary(result.stderr), ("".join(m + "\n" for m in shown), summary))
                # --quiet: the same messages, byte for byte, without the summary.
                quiet = run(["index.csv", "-o", "r.csv", "--quiet", *options], self.dir)
                self.assertEqual(quiet.returncode, 1)
                self.assertEqual(quiet.stderr.decode(), "".join(m + "\n" for m in shown))
                # The results hold every error whatever was shown.
                results = list(csv.DictReader(io.StringIO(self.read("r.csv").decode("utf-8-sig"))))
                self.assertEqual([r["status"] for r in results], ["ok"] + ["error"] * 150)
        for bad in ("-1", "x", ""):
            with self.subTest(max_errors=bad):
                result = run(["index.csv", "-o", "r2.csv", "--max-errors", bad], self.dir)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(b"--max-errors", result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "r2.csv")))

    def test_no_progress_in_a_pipe(self):
        # A run of some seconds (its case file comes slowly down a pipe, in pieces larger than
        # what the program reads at a time) with standard error in a pipe: the summary alone.
        process = subprocess.Popen([*COMMAND, "batch", "-", "-o", "r.csv"], cwd=self.dir, env=ENV,
                                   stdin=subprocess.PIPE, stderr=subprocess.PIPE)
        process.stdin.write(HEADER.format(unit="m3/h").encode())
        for _ in range(8):
            process.stdin.write((M3H_CASES[2][0] + "\n").encode() * 1000)
            process.stdin.flush()
            time.sleep(0.25)
        process.stdin.close()
        errors = process.stderr.read()
        self.assertEqual(process.wait(), 0, errors)
        messages, summary = split_summary(errors)
        self.assertEqual((messages, summary), ("", "8000 cases: 8000 sized"), errors)
        self.assertRegex(errors.decode(), r"; [2-9]\.\d\d s\n$")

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
        for option in (b"--quiet", b"--max-errors=N"):
            self.assertIn(option, helped.stdout)
        listed = subprocess.run([*COMMAND, "--help"], capture_output=True, env=ENV)
        self.assertIn(b"orifice batch", listed.stdout)
        # The help offers PDF only where the program makes it (not the Windows program).
        for help_text, offer in ((helped.stdout, b"--pdf"), (helped.stdout, b"--prepared-by"),
                                 (listed.stdout, b"orifice pdf")):
            self.assertEqual(offer in help_text, not WINE, offer)


if __name__ == "__main__":
    if sys.argv[1] == "--wine":  # a Windows program, run under this Wine
        WINE = sys.argv.pop(2)
        sys.argv.pop(1)
        ENV = dict(os.environ, WINEDEBUG="-all")
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    COMMAND = [WINE, PROGRAM] if WINE else [PROGRAM]
    unittest.main(verbosity=2)
