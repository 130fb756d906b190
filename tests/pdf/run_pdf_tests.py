#!/usr/bin/env python3
"""End-to-end tests of `orifice pdf`: a real printer file, made by running the built
calculator on the input of the session printer_sheets.session, becomes a PDF; poppler's tools
read the PDF back.

  * every page holds its sheet: pdftotext -layout gives each printed line's words in order,
    and pdftotext -bbox puts every word in its printer column (columns counted by display
    width, a full-width character two) and on its line;
  * one page per sheet, IPAGothic embedded, the title (the TAG numbers) and the creator;
  * a page rendered at 50 dpi has ink, all of it inside margins of 10 mm;
  * the printer file in UTF-8 gives the same pages; an earlier printout stands above the first
    sheet on its page;
  * bad input and unusable output give their message and status and leave no file.

Exits 77 (skipped) when poppler-utils are not installed.

Usage: run_pdf_tests.py [--printer-encoding Shift-JIS|UTF-8] PROGRAM SESSIONS_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import run_sessions  # noqa: E402  (the transcript reader and the UTF-8 printer's rules)

TOOLS = ("pdftotext", "pdffonts", "pdfinfo", "pdftoppm")
EJECT = b"\r\n\x0c\x08 \r"
MM = 72 / 25.4


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(args, cwd, env=None):
    return subprocess.run(args, cwd=cwd, capture_output=True, timeout=120,
                          env=dict(os.environ, **(env or {})))


def display_width(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def words_with_columns(line):
    """(column, word) for the blank-separated words of a line, columns by display width."""
    return [(display_width(line[:m.start()]), m.group()) for m in re.finditer(r"\S+", line)]


def sheet_pages(prn, encoding):
    """The printed pages of a printer file as the calculator writes it: page ejects between
    the pages, CR LF line ends; pages without text left out."""
    pages = []
    for part in prn.split(EJECT):
        lines = [line.rstrip(" ") for line in part.decode(encoding).split("\r\n")]
        while lines and not lines[-1]:
            lines.pop()
        if any(lines):
            pages.append(lines)
    return pages


def make_printer_file(program, folder, earlier=b""):
    session = run_sessions.parse(os.path.join(SESSIONS_DIR, "printer_sheets.session"))
    stdin = run_sessions.convert_stdin(session["stdin"], "cp932", "printer_sheets stdin")
    prn = os.path.join(folder, "PRN")
    if earlier:
        with open(prn, "wb") as f:
            f.write(earlier)
    result = subprocess.run([program], input=stdin, capture_output=True, cwd=folder,
                            timeout=60)
    check(result.returncode == 0, f"the calculator ended with {result.returncode}")
    with open(prn, "rb") as f:
        return f.read()


def pdf_text(pdf, page, *options):
    result = subprocess.run(["pdftotext", *options, "-f", str(page), "-l", str(page), pdf, "-"],
                            capture_output=True, text=True, check=True)
    return result.stdout


def check_layout_text(pdf, number, lines):
    """Every line of the sheet, in order, as one block of the page's text."""
    got = [line.rstrip() for line in pdf_text(pdf, number, "-layout").split("\n")]
    first = next(i for i, line in enumerate(lines) if line)
    starts = [i for i, line in enumerate(got) if line.split() == lines[first].split()]
    check(starts, f"page {number}: no line {lines[first]!r}")
    start = starts[0]
    for k, line in enumerate(lines[first:]):
        have = got[start + k] if start + k < len(got) else ""
        check(have.split() == line.split(),
              f"page {number}, sheet line {first + k + 1}: {have!r}, expected {line!r}")


def check_columns(pdf, number, lines):
    """Every word of the sheet at its column and on its line, as printed."""
    xml = pdf_text(pdf, number, "-bbox")
    words = [(float(x), float(y), float(x1), html_unescape(w)) for x, y, x1, w in re.findall(
        r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>',
        xml)]
    # The heading box's first line: 36 asterisks from column 18 set the scale.
    index = next(i for i, line in enumerate(lines) if line.strip().startswith("*****"))
    box = next(w for w in words if w[3] == "*" * 36)
    cell = (box[2] - box[0]) / 36
    x0 = box[0] - lines[index].index("*") * cell
    y_box = box[1]
    sheet_words = sorted((w for w in words if w[1] >= y_box - cell), key=lambda w: (w[1], w[0]))
    rows = []
    for w in sheet_words:
        if rows and abs(rows[-1][0][1] - w[1]) < cell / 2:
            rows[-1].append(w)
        else:
            rows.append([w])
    expected = [(i, line) for i, line in enumerate(lines) if i >= index and line.strip()]
    check(len(rows) == len(expected),
          f"page {number}: {len(rows)} lines of text from the box on, expected {len(expected)}")
    pitch = ((rows[-1][0][1] - rows[0][0][1]) / (expected[-1][0] - expected[0][0])
             if len(expected) > 1 else 1)
    for row, (i, line) in zip(rows, expected):
        at = (row[0][1] - y_box) / pitch + index
        check(abs(at - i) < 0.2, f"page {number}: {line!r} drawn on line {at:.2f}, not {i}")
        got = [(round((w[0] - x0) / cell, 1), w[3]) for w in sorted(row)]
        want = words_with_columns(line)
        check([w for _, w in got] == [w for _, w in want] and
              all(abs(g - c) < 0.3 for (g, _), (c, _) in zip(got, want)),
              f"page {number}, line {i + 1}: words at {got}, expected {want}")


def html_unescape(text):
    return (text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"')
            .replace("&apos;", "'").replace("&amp;", "&"))


def check_ink(pdf, folder, number):
    """The page rendered at 50 dpi: ink, and none of it within 10 mm of an edge."""
    stem = os.path.join(folder, "page")
    subprocess.run(["pdftoppm", "-r", "50", "-gray", "-f", str(number), "-l", str(number),
                    "-singlefile", pdf, stem], check=True)
    with open(stem + ".pgm", "rb") as f:
        data = f.read()
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(m.group(1)), int(m.group(2))
    pixels = data[m.end():]
    check(abs(width - 210 / 25.4 * 50) < 2 and abs(height - 297 / 25.4 * 50) < 2,
          f"page {number}: {width} x {height} pixels is not A4 at 50 dpi")
    ink = [(i % width, i // width) for i, p in enumerate(pixels) if p < 160]
    check(len(ink) > 2000, f"page {number}: only {len(ink)} dark pixels")
    margin = 10 / 25.4 * 50
    xs = [x for x, _ in ink]
    ys = [y for _, y in ink]
    check(min(xs) >= margin and max(xs) < width - margin and min(ys) >= margin and
          max(ys) < height - margin,
          f"page {number}: ink from ({min(xs)}, {min(ys)}) to ({max(xs)}, {max(ys)}) px is "
          f"within 10 mm ({margin:.1f} px) of an edge")


def pdf_info(pdf):
    out = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    return dict(re.findall(r"^([\w ]+):\s*(.*)$", out, re.M))


def check_document(program, folder, prn_name, encoding, expected_pages, title, extra=()):
    pdf = os.path.join(folder, "sheets.pdf")
    result = run([program, "pdf", prn_name, "-o", "sheets.pdf", *extra], folder)
    check(result.returncode == 0 and result.stderr == b"" and result.stdout == b"",
          f"orifice pdf {prn_name}: status {result.returncode}, {result.stderr!r}")
    info = pdf_info(pdf)
    check(info.get("Pages") == str(len(expected_pages)),
          f"{info.get('Pages')} pages, expected {len(expected_pages)}")
    check(info.get("Title") == title, f"title {info.get('Title')!r}, expected {title!r}")
    check(info.get("Creator") == "orifice 4.61", f"creator {info.get('Creator')!r}")
    check(info.get("Page size", "").endswith("(A4)"), f"page size {info.get('Page size')}")
    fonts = subprocess.run(["pdffonts", pdf], capture_output=True, text=True,
                           check=True).stdout.split("\n")[2:]
    fonts = [f.split() for f in fonts if f.strip()]
    check(fonts and all(re.fullmatch(r"[A-Z]{6}\+IPAGothic", f[0]) for f in fonts),
          f"fonts: {fonts}")
    check(all("yes" == f[-5] for f in fonts), f"not every font embedded: {fonts}")
    for number, lines in enumerate(expected_pages, 1):
        check_layout_text(pdf, number, lines)
        check_columns(pdf, number, lines)
    return pdf


def test_two_sheets(program, folder):
    prn = make_printer_file(program, folder)
    pages = sheet_pages(prn, PRINTER_ENCODING)
    check(len(pages) == 2, f"the session printed {len(pages)} sheets")
    pdf = check_document(program, folder, "PRN", PRINTER_ENCODING, pages, "FT-301, FT-301")
    for number in (1, 2):
        check_ink(pdf, folder, number)
    # The same printout from a UTF-8 printer gives the same text.
    if PRINTER_ENCODING == "cp932":
        with open(os.path.join(folder, "PRN-utf8"), "wb") as f:
            f.write(run_sessions.sjis_to_utf8(prn))
        first = pdf_text(pdf, 1, "-layout") + pdf_text(pdf, 2, "-layout")
        again = check_document(program, folder, "PRN-utf8", "utf-8", pages, "FT-301, FT-301",
                               ("--encoding", "utf-8"))
        check(pdf_text(again, 1, "-layout") + pdf_text(again, 2, "-layout") == first,
              "the UTF-8 printer file gives other text than the Shift-JIS one")


def test_earlier_printout(program, folder):
    prn = make_printer_file(program, folder, "EARLIER PRINTOUT\r\n".encode())
    pages = sheet_pages(prn, PRINTER_ENCODING)
    check(pages[0][0] == "EARLIER PRINTOUT" and len(pages) == 2, f"pages {len(pages)}")
    pdf = check_document(program, folder, "PRN", PRINTER_ENCODING, pages, "FT-301, FT-301")
    text = pdf_text(pdf, 1, "-layout")
    check(text.find("EARLIER PRINTOUT") < text.find("*" * 36),
          "the earlier printout does not stand above the first sheet")


def fonts_conf_without_ipa(folder):
    """A fontconfig setup that knows DejaVu only (or no font at all)."""
    fonts = os.path.join(folder, "fonts")
    os.mkdir(fonts)
    os.mkdir(os.path.join(folder, "cache"))
    for candidate in ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",):
        if os.path.exists(candidate):
            shutil.copy(candidate, fonts)
    conf = os.path.join(folder, "fonts.conf")
    with open(conf, "w") as f:
        f.write(f'<?xml version="1.0"?><fontconfig><dir>{fonts}</dir>'
                f'<cachedir>{os.path.join(folder, "cache")}</cachedir></fontconfig>\n')
    return conf


def test_bad_input(program, folder):
    sheet = make_printer_file(program, folder)
    with open(os.path.join(folder, "EMPTY"), "wb"):
        pass
    with open(os.path.join(folder, "BAD"), "wb") as f:
        f.write(b"\r\nAB\xff\r\n")
    with open(os.path.join(folder, "BLANK"), "wb") as f:
        f.write(b"\r\n" + EJECT + b"\r\n")
    sjis_offset = next(i for i, b in enumerate(sheet) if b >= 0x80)
    conf = fonts_conf_without_ipa(folder)
    misuse = "\nTry 'orifice pdf --help' for more information.\n"
    cases = [
        (["NOPE", "-o", "out.pdf"], {}, 1, "orifice pdf: NOPE: No such file or directory\n"),
        (["EMPTY", "-o", "out.pdf"], {}, 1, "orifice pdf: EMPTY: the file is empty\n"),
        (["BLANK", "-o", "out.pdf"], {}, 1,
         "orifice pdf: BLANK: the file prints nothing (no text between its page ejects)\n"),
        (["BAD", "-o", "out.pdf"], {}, 1,
         "orifice pdf: BAD: not Shift-JIS or UTF-8 text (byte 0xFF at offset 4)\n"),
        (["fonts", "-o", "out.pdf"], {}, 1, "orifice pdf: fonts: Is a directory\n"),
        (["PRN", "-o", "no-such-folder/out.pdf"], {}, 1,
         "orifice pdf: no-such-folder/out.pdf: cannot create a file in no-such-folder: "
         "No such file or directory\n"),
        (["PRN", "-o", "PRN"], {}, 2, "orifice pdf: PRN: is also the printer file\n"),
        (["PRN", "-o", "./PRN"], {}, 2, "orifice pdf: ./PRN: is also the printer file (PRN)\n"),
        (["PRN", "-o", "fonts"], {}, 2, "orifice pdf: fonts: is a folder, not a file name\n"),
        (["PRN", "-o", "out.pdf"], {"FONTCONFIG_FILE": conf}, 1,
         re.compile(r"orifice pdf: the font IPAGothic is not installed \(fontconfig offers "
                    r"(DejaVu Sans instead|no font at all)\); install fonts-ipafont-gothic\n$")),
        (["PRN"], {}, 2, "orifice pdf: --output is required" + misuse),
        (["PRN", "-o", "out.pdf", "--bogus"], {}, 2, None),
        (["PRN", "EXTRA", "-o", "out.pdf"], {}, 2, None),
        (["PRN", "-o", "out.pdf", "--encoding", "latin1"], {}, 2, None),
    ]
    if PRINTER_ENCODING == "cp932":
        cases.append((["PRN", "-o", "out.pdf", "--encoding", "utf-8"], {}, 1,
                      f"orifice pdf: PRN: not UTF-8 text (byte 0x{sheet[sjis_offset]:02X} at "
                      f"offset {sjis_offset})\n"))
    before = sorted(os.listdir(folder))
    for args, env, status, message in cases:
        for old in (None, b"old"):  # no file there, and an earlier one that must stay
            if old:
                with open(os.path.join(folder, "out.pdf"), "wb") as f:
                    f.write(old)
            result = run([program, "pdf", *args], folder, env)
            stderr = result.stderr.decode("utf-8", "replace")
            check(result.returncode == status,
                  f"orifice pdf {args}: status {result.returncode}, expected {status}: {stderr}")
            if isinstance(message, str):
                check(stderr == message, f"orifice pdf {args}: {stderr!r}, expected {message!r}")
            elif message is not None:
                check(message.search(stderr), f"orifice pdf {args}: {stderr!r}")
            else:
                check(stderr.startswith("orifice pdf: ") and stderr.endswith(misuse),
                      f"orifice pdf {args}: {stderr!r}")
            left = sorted(os.listdir(folder))
            if old:
                with open(os.path.join(folder, "out.pdf"), "rb") as f:
                    check(f.read() == old, f"orifice pdf {args}: out.pdf was changed")
                os.remove(os.path.join(folder, "out.pdf"))
            else:
                check(left == before, f"orifice pdf {args}: left {set(left) - set(before)}")
    result = run([program, "pdf", "--help"], folder)
    check(result.returncode == 0 and b"-o, --output=FILE" in result.stdout and
          b"--encoding" in result.stdout, f"orifice pdf --help: {result.stdout!r}")


def main():
    global SESSIONS_DIR, PRINTER_ENCODING
    argv = sys.argv[1:]
    PRINTER_ENCODING = "cp932"
    if "--printer-encoding" in argv:
        k = argv.index("--printer-encoding")
        PRINTER_ENCODING = "utf-8" if argv[k + 1].upper() == "UTF-8" else "cp932"
        del argv[k:k + 2]
    program, SESSIONS_DIR = os.path.abspath(argv[0]), argv[1]
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (poppler-utils)")
        return 77
    failed = 0
    for test in (test_two_sheets, test_earlier_printout, test_bad_input):
        with tempfile.TemporaryDirectory(prefix="orifice-pdf-") as folder:
            try:
                test(program, folder)
                print(f"ok   {test.__name__}")
            except Failure as e:
                failed += 1
                print(f"FAIL {test.__name__}: {e}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
