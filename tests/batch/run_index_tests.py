#!/usr/bin/env python3
"""End-to-end tests of `orifice batch` on instrument indexes as spreadsheets export them: CP932
and UTF-8 with a byte order mark, CR LF, a title row above the header, columns the program
does not use (`remarks`, `P&ID`), Japanese headings with units in brackets and full-width
brackets, mixed units, a semicolon-separated file with decimal commas. Each index must size
with no error, carry its columns not used through to the results, and give the very numbers
and sheets of the same cases written in the calculator's own units.

Usage: run_index_tests.py [--wine WINE] PROGRAM     (--wine: a Windows program, run under Wine)
"""
import csv
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
COMMAND = None
WINE = None
ENV = None

# Four cases in the calculator's own units: m3/h, kg/m3, deg C, kgf/cm2 G, cP, mm, mmH2O.
OWN_HEADER = ("tag,serial,fluid,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,"
              "d_pipe,plate_material,dp")
OWN_CASES = [
    "FT-101,J-2026-001,冷却水,1,60,45,992.2,1000,40,3,0.656,1,102.3,6,2500",
    "FT-102,J-2026-001,温水,2,18,13.5,971.8,1000,80,5,0.355,2,77.9,7,1000",
    "FT-103,J-2026-002,メタノール,3,1.2,0.9,810,792,-10,0.8,0.8,4,27.2,6,1200",
    "FT-104,J-2026-002,純水,4,12,9,998.2,1000,20,1.5,1.002,7,52.7,7,3000",
]

# The same cases as a Japanese sheet labels them: flows in L/min and m³/h, densities in g/cm3
# and kg/L, kelvin, kPa gauge, mPa・s, centimetres, kPa; tap and material names; a title
# row, and two columns the program does not use.
SHEET_HEADER = ("タグ番号,製番,P&ID,流体名,タップ方式,最大流量（L/min）,平均流量 [m³/h],"
                "使用状態密度（g/cm3）,基準密度［kg/L］,温度 (K),圧力（kPaG）,粘度（mPa・s）,"
                "配管材質,管内径［cm］,オリフィス材質,差圧（kPa）,remarks")
SHEET_CASES = [
    "FT-101,J-2026-001,P-101/A,冷却水,コーナータップ,1000,45,0.9922,1,313.15,294.1995,0.656,"
    "SGP,10.23,SUS304,24.516625,\"予備あり, 要確認\"",
    "FT-102,J-2026-001,P-102,温水,D・D/2タップ,300,13.5,0.9718,1,353.15,490.3325,0.355,"
    "scph2,7.79,ＳＵＳ３１６,9.80665,",
    "FT-103,J-2026-002,P-201,メタノール,フランジタップ,20,0.9,0.81,0.792,263.15,78.4532,0.8,"
    "SUS 410,2.72,SUS 304,11.76798,=交換予定",
    "FT-104,J-2026-002,,純水,縮流タップ,200,9,0.9982,1,293.15,147.09975,1.002,"
    "ＳＵＳ３１６,5.27,SUS316TP,29.41995,-",
]
SHEET_EXTRA = [  # P&ID, remarks: as the index holds them
    ("P-101/A", "予備あり, 要確認"),
    ("P-102", ""),
    ("P-201", "=交換予定"),
    ("", "-"),
]
TITLE = "計器リスト（オリフィス）,,,,,,,,,,,,,,,,"

# The same again as a European spreadsheet saves it: sep=; first, a title, semicolons between
# the cells, decimal commas, English names, t/h (a mass flow), degF, bar g, Pa.s, metres, mbar.
EURO_LINES = [
    "sep=;",
    "Flow meters;;;",
    "tag;serial;fluid;taps;q_max [t/h];q_avg [m3/h];rho;rho_ref;t [degF];p [bar g];"
    "viscosity [Pa.s];pipe_material;d_pipe [m];plate_material;dp [mbar];remarks;P&ID",
    "FT-101;J-2026-001;冷却水;corner taps;60;45;992,2;1000;104;2,941995;0,000656;SS41P;"
    "0,1023;SUS304;245,16625;spare, 2 pcs;P-101/A",
    "FT-102;J-2026-001;温水;D and D/2 taps;18;13,5;971,8;1000;176;4,903325;0,000355;SCPH2;"
    "0,0779;SUS316;98,0665;;P-102",
    "FT-103;J-2026-002;メタノール;flange;0,9504;0,9;810;792;14;0,784532;0,0008;SUS410;"
    "0,0272;SUS304;117,6798;=交換予定;P-201",
    "FT-104;J-2026-002;純水;vena contracta;12;9;998,2;1000;68;1,4709975;0,001002;SUS316;"
    "0,0527;SUS316;294,1995;-;",
]
EURO_EXTRA = [  # remarks, P&ID
    ("spare, 2 pcs", "P-101/A"),
    ("", "P-102"),
    ("=交換予定", "P-201"),
    ("-", ""),
]


def run(args, cwd):
    return subprocess.run([*COMMAND, "batch", *args], cwd=cwd, capture_output=True, env=ENV)


# The summary a run ends with on standard error; its time is left out of the comparisons.
SUMMARY = re.compile(r"^(\d+ cases?: [^\n]*); (\d+\.\d+ s|\d+ min \d\d s|\d+ h \d\d min)\n\Z", re.M)


def split_summary(stderr):
    """The messages of a run's standard error and its summary without the time (None when
    there is none)."""
    text = stderr.decode()
    match = SUMMARY.search(text)
    return (text[:match.start()], match.group(1)) if match else (text, None)


def csv_rows(data, encoding="utf-8-sig"):
    """The header and the rows of a results CSV."""
    rows = list(csv.reader(io.StringIO(data.decode(encoding), newline="")))
    return rows[0], rows[1:]


def untext(cell):
    """A text cell of the results CSV as the case file holds it: the apostrophe that keeps a
    spreadsheet from running a formula taken off."""
    return cell[1:] if cell[:1] == "'" and cell[1:2] in ("=", "+", "-", "@", "\t", "\r") else cell


class IndexTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="orifice-index-")
        self.dir = self.tmp.name
        own = OWN_HEADER + "\n" + "\n".join(OWN_CASES) + "\n"
        self.write("own.csv", own.encode("utf-8"))
        result = run(["own.csv", "-o", "own-results.csv", "--sheets", "own.prn"], self.dir)
        self.assertEqual((result.returncode, *split_summary(result.stderr)),
                         (0, "", "4 cases: 4 sized; 1 with warnings"))
        self.own_header, self.own_rows = csv_rows(self.read("own-results.csv"))
        self.assertEqual([row[1] for row in self.own_rows], ["ok"] * 4)
        self.own_sheets = self.read("own.prn")

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def assert_same_cases(self, data, extra_headings, extra, encoding="utf-8-sig"):
        """The results `data` are those of the cases in the calculator's own units, every
        result column alike (the file lines aside), the columns not used after them."""
        header, rows = csv_rows(data, encoding)
        count = len(self.own_header)
        self.assertEqual(header[:count], self.own_header)
        self.assertEqual(header[count:], extra_headings)
        self.assertEqual(len(rows), len(self.own_rows))
        for row, own, cells in zip(rows, self.own_rows, extra):
            line = self.own_header.index("line")
            self.assertEqual(row[:line] + row[line + 1:count], own[:line] + own[line + 1:],
                             "the case of line " + row[line])
            self.assertEqual([untext(cell) for cell in row[count:]], list(cells))
        # The numbers an engineer looks at first, by name.
        for name in ("d20", "BETA", "C", "E", "ALPHA", "dp", "q_max", "t", "p", "Qcal", "PL"):
            i = [heading.split(" [")[0] for heading in header].index(name)  # "dp [mmH2O]"
            self.assertEqual([r[i] for r in rows], [r[i] for r in self.own_rows], name)

    def test_an_index_in_cp932_with_a_title_row_sizes_as_the_calculators_own(self):
        # CP932 has no ³.
        header = SHEET_HEADER.replace("m³/h", "m3/h")
        text = TITLE + "\r\n" + header + "\r\n" + "\r\n".join(SHEET_CASES) + "\r\n"
        self.write("index.csv", text.encode("cp932"))
        result = run(["index.csv", "--header-line", "2", "-o", "results.csv", "--sheets",
                      "sheets.prn"], self.dir)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(split_summary(result.stderr), ("index.csv: columns not used: P&ID, remarks\n",
                                                        "4 cases: 4 sized; 1 with warnings"))
        self.assert_same_cases(self.read("results.csv"), ["P&ID", "remarks"], SHEET_EXTRA)
        self.assertEqual(self.read("sheets.prn"), self.own_sheets)
        # Results in CP932 hold the index's own bytes for the columns not used.
        result = run(["index.csv", "--header-line", "2", "--csv-encoding", "cp932"], self.dir)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertIn(",P-201,'=交換予定\r\n".encode("cp932"), result.stdout)
        self.assertTrue(result.stdout.endswith(b",,'-\r\n"))
        self.assert_same_cases(result.stdout, ["P&ID", "remarks"], SHEET_EXTRA, "cp932")
        self.assertIn(",P-101/A,\"予備あり, 要確認\"\r\n".encode("cp932"), result.stdout)

    def test_an_index_in_utf8_with_a_bom_sizes_as_the_calculators_own(self):
        text = TITLE + "\r\n" + SHEET_HEADER + "\r\n" + "\r\n".join(SHEET_CASES) + "\r\n"
        self.write("index.csv", b"\xef\xbb\xbf" + text.encode("utf-8"))
        result = run(["index.csv", "--header-line", "2", "-o", "results.csv", "--sheets",
                      "sheets.prn"], self.dir)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(split_summary(result.stderr), ("index.csv: columns not used: P&ID, remarks\n",
                                                        "4 cases: 4 sized; 1 with warnings"))
        self.assert_same_cases(self.read("results.csv"), ["P&ID", "remarks"], SHEET_EXTRA)
        self.assertEqual(self.read("sheets.prn"), self.own_sheets)
        # JSON: the cells of the columns not used in one object, after the results.
        for name in ("results.json", "results.jsonl"):
            result = run(["index.csv", "--header-line", "2", "-o", name], self.dir)
            self.assertEqual(result.returncode, 0, result.stderr.decode())
            data = self.read(name).decode("utf-8")
            objects = (json.loads(data) if name.endswith(".json")
                       else [json.loads(line) for line in data.splitlines()])
            self.assertEqual([o["columns_not_used"] for o in objects],
                             [{"P&ID": p, "remarks": r} for p, r in SHEET_EXTRA])
            self.assertEqual([list(o)[-1] for o in objects], ["columns_not_used"] * 4)

    def test_a_semicolon_index_with_decimal_commas_sizes_as_the_calculators_own(self):
        self.write("index.csv", ("\r\n".join(EURO_LINES) + "\r\n").encode("utf-8"))
        # sep=; names the delimiter; the title is above the header.
        result = run(["index.csv", "--header-line", "3", "--decimal-comma", "-o", "results.csv",
                      "--sheets", "sheets.prn"], self.dir)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(split_summary(result.stderr), ("index.csv: columns not used: remarks, P&ID\n",
                                                        "4 cases: 4 sized; 1 with warnings"))
        self.assert_same_cases(self.read("results.csv"), ["remarks", "P&ID"], EURO_EXTRA)
        self.assertEqual(self.read("sheets.prn"), self.own_sheets)
        # The same file saved as a .tsv, without its sep= line: --delimiter tab.
        tsv = [line.replace(";", "\t") for line in EURO_LINES[1:]]
        self.write("index.tsv", ("\r\n".join(tsv) + "\r\n").encode("utf-8"))
        for delimiter in ("tab", "\\t", "TAB"):
            result = run(["index.tsv", "--delimiter", delimiter, "--header-line", "2",
                          "--decimal-comma"], self.dir)
            self.assertEqual(result.returncode, 0, result.stderr.decode())
            self.assert_same_cases(result.stdout, ["remarks", "P&ID"], EURO_EXTRA)

    def test_the_layout_options_refuse_in_the_users_terms(self):
        self.write("index.csv", ("\r\n".join(EURO_LINES) + "\r\n").encode("utf-8"))
        # Without the options the file says what to give.
        refused = {
            (): "index.csv:2: the header: line 2 names none of the program's columns (a title "
                "above the header? give --header-line)\n",
            ("--header-line", "3"): None,  # read, but "992,2" is no number without the option
            ("--delimiter", "pipe"): "orifice batch: --delimiter: 'pipe' is not one of comma, "
                                     "semicolon and tab\n",
            ("--header-line", "0"): "orifice batch: --header-line: '0' is not a line number "
                                    "(1 for the first line)\n",
            ("--header-line", "x"): "orifice batch: --header-line: 'x' is not a line number "
                                    "(1 for the first line)\n",
            ("--header-line", "99"): "index.csv:1: the file has no line 99 (--header-line)\n",
            ("--decimal-comma", "--delimiter", ","): "orifice batch: --decimal-comma: the "
                "decimal comma cannot also separate the cells; give --delimiter semicolon or tab\n",
        }
        for args, message in refused.items():
            result = run(["index.csv", *args, "-o", "results.csv"], self.dir)
            if message is None:
                self.assertEqual(result.returncode, 1, args)
                self.assertIn("index.csv:4: column 'rho': \"992,2\" is not a number",
                              result.stderr.decode())
                os.remove(os.path.join(self.dir, "results.csv"))
                continue
            self.assertEqual(result.returncode, 2, args)
            self.assertNotIn("results.csv", os.listdir(self.dir))
            self.assertTrue(result.stderr.decode().startswith(message), result.stderr.decode())
        helped = run(["--help"], self.dir)
        for option in (b"--delimiter", b"--decimal-comma", b"--header-line"):
            self.assertIn(option, helped.stdout)
        self.write("index.json", b'[{"tag": "FT-1"}]')
        for option in (["--delimiter", "semicolon"], ["--header-line", "2"], ["--decimal-comma"]):
            result = run(["index.json", *option], self.dir)
            self.assertEqual(result.returncode, 2)
            self.assertIn(option[0] + ": the case file is JSON", result.stderr.decode())
        self.assertNotIn("results.csv", os.listdir(self.dir))

    def test_a_failed_record_keeps_its_columns_not_used(self):
        lines = [SHEET_HEADER, SHEET_CASES[0].replace(",1000,45,", ",1 000,45,"),
                 SHEET_CASES[1] + ",one too many"]
        self.write("index.csv", ("\r\n".join(lines) + "\r\n").encode("utf-8"))
        result = run(["index.csv", "-o", "results.csv"], self.dir)
        self.assertEqual(result.returncode, 1)
        messages, summary = split_summary(result.stderr)
        self.assertEqual(messages.splitlines(), [
            "index.csv: columns not used: P&ID, remarks",
            "index.csv:2: column 'q_max': \"1 000\" is not a number",
            "index.csv:3: row has 18 cells; the header has 17",
        ])
        self.assertEqual(summary, "2 cases: 0 sized, 2 failed (lines 2, 3)")
        header, rows = csv_rows(self.read("results.csv"))
        self.assertEqual(header[-2:], ["P&ID", "remarks"])
        self.assertEqual([row[1] for row in rows], ["error", "error"])
        self.assertEqual(rows[0][-2:], ["P-101/A", "予備あり, 要確認"])
        self.assertEqual(rows[1][-2:], ["", ""])  # its cells cannot be told apart
        self.assertEqual(len(rows[1]), len(header))

    def test_misspelt_columns_of_the_programs_are_named(self):
        header = OWN_HEADER.replace("d_pipe", "d_pipe_mm").replace("viscosity", "Viscosty")
        self.write("index.csv", (header + ",remarks\n" + OWN_CASES[0] + ",x\n").encode("utf-8"))
        result = run(["index.csv"], self.dir)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.decode(),  # a run that cannot start: no summary
                         "index.csv:1: the header: missing columns 'viscosity' (\"Viscosty\" is "
                         "not one of the program's columns: a misspelling of it?), 'd_pipe' "
                         "(\"d_pipe_mm\" is not one of the program's columns: a misspelling of "
                         "it?)\n")
        # A column not used whose name is near one of the program's is named in the note.
        header = OWN_HEADER + ",rho_reff,remarks"
        self.write("index.csv", (header + "\n" + OWN_CASES[0] + ",1,x\n").encode("utf-8"))
        result = run(["index.csv"], self.dir)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(split_summary(result.stderr), ("index.csv: columns not used: rho_reff (likely a "
                                                        "misspelling of 'rho_ref'), remarks\n",
                                                        "1 case: 1 sized"))


if __name__ == "__main__":
    if sys.argv[1] == "--wine":  # a Windows program, run under this Wine
        WINE = sys.argv.pop(2)
        sys.argv.pop(1)
        ENV = dict(os.environ, WINEDEBUG="-all")
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    COMMAND = [WINE, PROGRAM] if WINE else [PROGRAM]
    unittest.main(verbosity=2)
