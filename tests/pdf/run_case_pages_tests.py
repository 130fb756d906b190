#!/usr/bin/env python3
"""End-to-end tests of the pages of `orifice batch --pdf`, read back with poppler's tools: a
case file with a case of every tap type, a rated plate (flow solved and DP solved), cases out
of range, one whose equations have no finite result, and the longest texts the title block
holds.

  * pdftotext of every page holds its title block (bilingual labels, TAG, service, the page
    of the document), what the sheet computes, the sheet's lines, the warnings in words, the
    comparison by standard and year, the transmitter on its calibrated range, the footnotes;
  * pdftotext -bbox: every word inside the margins of 15 mm, at 9 points or more (the title
    block's labels at 7 or more);
  * the document's title, its page labels and its outline by TAG;
  * each page rendered: ink, none of it in the margins.

Exits 77 (skipped) when poppler-utils are not installed.

Usage: run_case_pages_tests.py PROGRAM
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOLS = ("pdftotext", "pdfinfo", "pdftoppm")
MM = 72 / 25.4
MARGIN = 15 * MM
A4 = (595.276, 841.890)
TITLE_BOTTOM = MARGIN + 3 * 30  # the title block's three rows
PROGRAM = None

HEADER = ("tag,serial,fluid,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,"
          "plate_material,d_pipe,dp [kPa],d20,dp_range [kPa],client,project,title,document,"
          "revision,date,prepared_by,checked_by,approved_by\n")
LONG_CLIENT = "北工場 ボイラー給水設備 第二系統 改造工事 (Kita works)"
NO_TITLE = [""] * 9


def case(tag, conditions, d20="", dp_range="", title=NO_TITLE):
    """A row: the tag, the conditions (serial to dp), the bore, the range, the title block."""
    return tag, ",".join([conditions, d20, dp_range, *title])


# Each a page, in this order.
CASES = [
    case("FT-101", "J-1,WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,24.5"),
    case("FT-201", "J-2,HOT WATER,2,20,15,971.8,1000,80,5,0.355,2,6,77.9,9.8"),
    case("FT-301", "J-3,WATER,3,120,90,992.2,1000,40,3,0.656,1,6,154.1,49", dp_range="60"),
    case("FT-401", "J-4,純水,4,12,9,998.2,1000,20,1.5,1.002,7,7,52.7,29.4"),
    # A plate of 90 mm given: the flow solved, then the differential pressure.
    case("FT-501", "J-5,WATER,3,,,992.2,1000,40,3,0.656,1,6,154.1,49", d20="90"),
    case("FT-502", "J-5,WATER,2,145,100,992.2,1000,40,3,0.656,1,6,154.1,", d20="90"),
    # No solution: a pipe too small for vena contracta taps (the bore wider than the pipe).
    case("FT-601", "J-6,SYRUP,4,36,27,1000,1000,20,2,31.9,1,1,50,24.5"),
    # Out of range: a flow too large for its pipe (BETA above 0.75), a pipe too large for its
    # flow (BETA below the 0.23 of corner taps).
    case("FT-602", "J-6,WATER,2,110,80,992.2,1000,40,3,0.656,1,6,102.3,24.5"),
    case("FT-603", "J-6,WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,300,24.5"),
    # Plate and pipe of SUS410, whose material lines make the widest sheet (70 columns, so the
    # narrowest column of blocks), a large pipe with a flow of five digits.
    case("FT-801", "J-8,WATER,2,30000,20000,992.2,1000,40,3,0.656,4,4,1200,49"),
    # No solution: an average flow so small that the Reynolds number is cut to 0, so no
    # finite coefficient.
    case("FT-701", "J-7,WATER,1,50,0.00001,992.2,1000,40,3,0.656,1,6,102.3,24.5"),
    # The longest texts: every box of the title block full or over.
    case("ＦＩＣ－２０１　流量計　ボイラー給水　第二系統",
         "MEOH-LINE-2026-12-20-ABCD,純水・温水・冷水・蒸気ドレン・ボイラー給水・復水,1,50,37.5,"
         "992.2,1000,40,3,0.656,4,4,102.3,24.5",
         title=[LONG_CLIENT, "Line 7 boiler feed water revamp and more",
                "Flow element calculation sheets of the plant", "FE-CALC-0042-REV-B-FINAL",
                "B12345", "2026-01-15", "Yamada Taro (instrument dept.)",
                "Sato Kenji (process)", "Mori Hanako (PM)"]),
]


def run(args, cwd):
    return subprocess.run([PROGRAM, "batch", *args], cwd=cwd, capture_output=True, timeout=300)


def pdf_text(pdf, page, *options):
    return subprocess.run(["pdftotext", *options, "-f", str(page), "-l", str(page), pdf, "-"],
                          capture_output=True, text=True, check=True).stdout




def side_of(sheet):
    """Where the column of blocks begins: after the columns the sheet's text takes, at 9
    points (4.5 a column), in the gap before the blocks."""
    lines = [line.encode("cp932").rstrip(b" ") for line in sheet.replace("\r", "").split("\n")]
    printed = [line for line in lines if any(c not in b" \x08\x0c" for c in line)]
    first = min(len(line) - len(line.lstrip(b" ")) for line in printed)
    return MARGIN + (max(len(line) for line in printed) - first) * 4.5 + 4


def region_text(pdf, page, x0, y0, x1, y1, layout=False):
    """The text of a part of the page: the sheet on its own, or the column of blocks."""
    crop = ["-x", str(int(x0)), "-y", str(int(y0)), "-W", str(int(x1 - x0)), "-H", str(int(y1 - y0))]
    return pdf_text(pdf, page, *crop, *(["-layout"] if layout else []))


def words_of(pdf, page):
    xml = pdf_text(pdf, page, "-bbox")
    return [(float(x0), float(y0), float(x1), float(y1), w) for x0, y0, x1, y1, w in re.findall(
        r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
        xml)]


class CasePagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="orifice-pages-")
        cls.dir = cls.tmp.name
        with open(os.path.join(cls.dir, "index.csv"), "w", encoding="utf-8") as f:
            f.write(HEADER + "".join(f"{tag},{rest}\n" for tag, rest in CASES))
        cls.result = run(["index.csv", "-o", "results.json", "--pdf", "sheets.pdf",
                          "--sheets", "sheets.prn", "--prepared-by", "T. Ito",
                          "--checked-by", "K. Sato", "--approved-by", "H. Mori",
                          "--client", "Kita works", "--date", "2026-02-01"], cls.dir)
        cls.pdf = os.path.join(cls.dir, "sheets.pdf")
        with open(os.path.join(cls.dir, "sheets.prn"), "rb") as f:
            sheets = f.read().decode("cp932")
        cls.sheets = [part for part in sheets.split("\f")
                      if any(c.isprintable() and not c.isspace() for c in part)]
        numbers = range(1, len(CASES) + 1)
        sides = [side_of(sheet) for sheet in cls.sheets]
        cls.pages = [pdf_text(cls.pdf, n, "-layout") for n in numbers]
        # The title block, the sheet and its heading, the column of blocks (paragraphs joined).
        cls.titles = [region_text(cls.pdf, n, 0, 0, A4[0], TITLE_BOTTOM, True) for n in numbers]
        cls.sheet_texts = [region_text(cls.pdf, n, 0, TITLE_BOTTOM, side, A4[1], True)
                           for n, side in zip(numbers, sides)]
        cls.blocks = [" ".join(region_text(cls.pdf, n, side, TITLE_BOTTOM, A4[0], A4[1]).split())
                      for n, side in zip(numbers, sides)]

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def index(self, tag):
        return [t for t, _ in CASES].index(tag)

    def page(self, tag):
        return self.pages[self.index(tag)]

    def side(self, tag):
        """The column of blocks of the page, its lines joined."""
        return self.blocks[self.index(tag)]

    def test_the_run_reports_each_cut_text_with_its_case(self):
        # The cases of no solution fail the run; they have their pages all the same.
        self.assertEqual(self.result.returncode, 1, self.result.stderr.decode())
        stderr = self.result.stderr.decode()
        for tag in ("FT-601", "FT-701"):
            self.assertIn(f"index.csv:{self.index(tag) + 2}: the results are no solution of the "
                          "case: ", stderr)
        self.assertEqual(stderr.count(": the results are no solution"), 2, stderr)
        line = len(CASES) + 1
        for field in ("tag", "fluid", "client", "project", "title", "document", "revision",
                      "prepared_by", "checked_by", "approved_by"):
            self.assertRegex(stderr, rf"index.csv:{line}: the PDF's title block cuts {field} "
                                     rf'".*" \(\d+ columns\) to the \d+ of its box')
        # Nothing else is cut, and the defaults of the command line fit.
        self.assertEqual(stderr.count("cuts"), 10, stderr)

    def test_every_page_has_its_title_block(self):
        for n, (tag, _) in enumerate(CASES, 1):
            page = self.titles[n - 1]
            for label in ("顧客・プラント", "Client / plant", "工事", "Project", "図書名",
                          "Document title", "図書番号", "Document No.", "改訂", "Revision",
                          "日付", "Date", "作成", "Prepared", "照査", "Checked", "承認",
                          "Approved", "頁", "Page", "計器番号", "TAG No.", "流体", "Service",
                          "計算", "Calculation"):
                self.assertIn(label, page, (tag, label))
            self.assertRegex(page, rf"\b{n} / {len(CASES)}\b", tag)
            if not tag.startswith("ＦＩＣ"):
                self.assertIn(tag, page)
                # The command line's defaults fill what the case file leaves empty.
                for text in ("Kita works", "2026-02-01", "T. Ito", "K. Sato", "H. Mori"):
                    self.assertIn(text, page, (tag, text))
        first = self.titles[0]
        self.assertIn("WATER", first)
        self.assertIn("絞り径計算: bore sized", first)
        self.assertIn("絞り径計算: bore sized for the maximum flow at DP", self.sheet_texts[0])
        # The case's own title block, each text cut to its box with "…".
        long = self.titles[-1]
        for text in ("ＦＩＣ－２０１", "流量計…", "北工場 ボイラー給水設備 第二系統…",
                     "Line 7 boiler feed water revamp …", "2026-01-15", "FE-CALC-0042-REV-B-F…",
                     "B12…", "Yamada Taro (…", "純水・温水・冷水・蒸気ドレン…"):
            self.assertIn(text, long)

    def test_every_line_of_the_sheet_is_on_its_page(self):
        self.assertEqual(len(self.sheets), len(CASES))
        for (tag, _), sheet, page in zip(CASES, self.sheets, self.sheet_texts):
            # The sheet's lines in order, each with its words (the blanks between them as
            # pdftotext reads them).
            got = [line.split() for line in page.split("\n") if line.strip()]
            want = [[w for w in line.split() if w.isprintable()]
                    for line in sheet.replace("\r", "").split("\n")]
            want = [w for w in want if w]
            self.assertEqual(got[1:], want, tag)  # after the sheet's heading

    def test_a_rated_plate_says_so_and_shows_the_bore_given(self):
        flow, dp = self.page("FT-501"), self.page("FT-502")
        self.assertIn("定格計算: bore given, flow solved", flow)
        self.assertIn("定格計算: bore given, flow solved (d20 = 90.000 mm given)", flow)
        self.assertIn("定格計算: bore given, DP solved", dp)
        for page in (flow, dp):
            self.assertRegex(page, r"d20\s+90\.000\s+\(mm\)")
        self.assertRegex(flow, r"q_max m3/h\s+[\d.]+\s+[\d.]+\s+[+-][\d.]+")
        self.assertRegex(dp, r"DP mmH2O\s+[\d.]+\s+[\d.]+\s+[+-][\d.]+")

    def test_warnings_in_words_and_the_stamp_out_of_range(self):
        for tag in ("FT-602", "FT-603"):
            page = self.page(tag)
            self.assertIn("適用範囲外", page, tag)
            self.assertIn("OUT OF RANGE", page, tag)
            self.assertNotIn("NO SOLUTION", page, tag)
            self.assertNotRegex(page, r"\b(W\d|V\d|iso2003_\w+):", tag)
        self.assertRegex(self.side("FT-602"),
                         r"\* diameter ratio BETA = 0\.\d{5}, above 0\.75 \(ISO 5167-1 range\)")
        self.assertRegex(self.side("FT-603"),
                         r"\* diameter ratio BETA = 0\.\d{5}, below 0\.23 \(ISO 5167-1 range\)")
        for tag in ("FT-101", "FT-201", "FT-301", "FT-401", "FT-501"):
            self.assertNotIn("OUT OF RANGE", self.page(tag), tag)
            self.assertNotIn("NO SOLUTION", self.page(tag), tag)

    def test_a_case_of_no_solution_is_stamped_so_and_says_why(self):
        for tag in ("FT-601", "FT-701"):
            page = self.page(tag)
            self.assertIn("解なし", page, tag)
            self.assertIn("NO SOLUTION", page, tag)
            self.assertNotIn("OUT OF RANGE", page, tag)  # out of range too, but no solution
            self.assertIn("* the results are no solution of the case: ", self.side(tag))
        self.assertIn("* diameter ratio BETA = 1.01939, above 0.8 (range of the vena contracta "
                      "method) * Reynolds number at the average flow REDav = 5990, below 6000",
                      self.side("FT-601"))
        self.assertIn("the bore dt = 50.969738 mm is not between 0 and the pipe diameter",
                      self.side("FT-601"))
        # No finite coefficient: the words say which values have none.
        self.assertIn("no finite value for", self.side("FT-701"))

    def test_the_comparison_by_standard_and_year(self):
        for tag in ("FT-101", "FT-201", "FT-301", "FT-501"):
            page = self.page(tag)
            self.assertIn("ISO 5167-1:1991 beside ISO 5167-2:2003", page)
            self.assertRegex(page, r"ISO 5167-1\s+ISO 5167-2\s+diff\.")
            self.assertRegex(page, r"1991\s+2003\s+%")
            self.assertIn("1991: ISO 5167-1:1991, the Stolz equation", self.side(tag))
            self.assertIn("u(flow) is that of C alone", self.side(tag))
        self.assertRegex(self.page("FT-101"), r"u\(C\) %\s+0\.61\s+0\.51")
        # Beyond the range of use, no uncertainty; vena contracta taps only the statement.
        self.assertRegex(self.page("FT-602"), r"u\(C\) %\s+outside\s+outside")
        vena = self.side("FT-401")
        self.assertIn("ISO 5167-1:1991 beside ISO 5167-2:2003 ISO 5167-2:2003 does not cover "
                      "vena contracta taps", vena)
        self.assertNotRegex(vena, r"u\(C\)|n/s|n/a|0\.60000")

    def test_the_transmitter_on_its_calibrated_range(self):
        first = self.page("FT-101")
        self.assertIn("Calibrated range 0 to 25 kPa (2549.3 mmH2O): the next standard range "
                      "at or above DP 24.5 kPa", self.side("FT-101"))
        self.assertRegex(first, r"Q\s+Q\s+DP\s+DP\s+DP\s+sqrt\s+lin\.")
        self.assertRegex(first, r"%\s+m3/h\s+%\s+kPa\s+mmH2O\s+mA\s+mA")
        self.assertRegex(first, r"100\s+50\.00\s+98\.0\s+24\.50\s+2498\s+19\.84\s+19\.68")
        self.assertRegex(first, r"\b0\s+0\.00\s+0\.0\s+0\.00\s+0\s+4\.00\s+4\.00")
        self.assertIn("normal", first)
        self.assertIn("max", first)
        self.assertIn("Q: flow; sqrt, lin.: the 4-20 mA output", self.side("FT-101"))
        # The dp_range column's range.
        self.assertIn("Calibrated range 0 to 60 kPa (6118.3 mmH2O), as given (dp_range)",
                      self.side("FT-301"))

    def test_every_word_inside_the_margins_at_its_size(self):
        for n in range(1, len(CASES) + 1):
            words = words_of(self.pdf, n)
            self.assertGreater(len(words), 300, n)
            for x0, y0, x1, y1, word in words:
                where = (n, word, round(x0, 1), round(y0, 1), round(x1, 1), round(y1, 1))
                self.assertGreaterEqual(x0, MARGIN - 0.01, where)
                self.assertGreaterEqual(y0, MARGIN - 0.01, where)
                self.assertLessEqual(x1, A4[0] - MARGIN + 0.01, where)
                self.assertLessEqual(y1, A4[1] - MARGIN + 0.01, where)
                # A word's box is as high as its size in IPAGothic.
                least = 7 if y1 <= TITLE_BOTTOM else 9
                self.assertGreaterEqual(y1 - y0, least - 0.05, where)

    def test_the_document_its_labels_and_outline(self):
        info = subprocess.run(["pdfinfo", self.pdf], capture_output=True, text=True).stdout
        self.assertIn(f"Pages:           {len(CASES)}", info)
        self.assertIn(f"Title:           FT-101 … ({len(CASES)} sheets)", info)
        with open(self.pdf, "rb") as f:
            raw = f.read()
        self.assertIn(b"/PageLabels", raw)
        for tag in ("FT-101", "FT-602"):
            self.assertIn(f"/Title ({tag})".encode(), raw)
        self.assertIn(b"0 << /S /D /St 101 /P (FT-) >>", raw)

    def test_each_page_rendered_has_ink_inside_the_margins_only(self):
        for n in range(1, len(CASES) + 1):
            stem = os.path.join(self.dir, f"page-{n}")
            subprocess.run(["pdftoppm", "-r", "50", "-gray", "-f", str(n), "-l", str(n),
                            "-singlefile", self.pdf, stem], check=True)
            with open(stem + ".pgm", "rb") as f:
                data = f.read()
            m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
            width, height = int(m.group(1)), int(m.group(2))
            pixels = data[m.end():]
            edge = int(10 * 50 / 25.4)  # 10 mm at 50 dpi
            inked = [i for i, v in enumerate(pixels) if v < 0xC0]
            self.assertGreater(len(inked), 2000, n)
            for i in inked:
                x, y = i % width, i // width
                self.assertTrue(edge <= x < width - edge and edge <= y < height - edge,
                                (n, x, y))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    PROGRAM = os.path.abspath(sys.argv.pop())
    if not all(shutil.which(tool) for tool in TOOLS):
        print("poppler-utils are not installed: skipped")
        sys.exit(77)
    unittest.main(verbosity=2)
