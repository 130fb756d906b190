#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets.

  make_seeds.py SESSIONS_DIR OUT_DIR

OUT_DIR/session gets the standard input of every session transcript (its "--- stdin"
section, markers such as <CR> <NUL> <SUB> <xHH> expanded, <NOLF> honoured, Shift-JIS),
behind a fault byte: 0 (no fault) and a few printer and console faults, plus some answer
streams written by hand. OUT_DIR/fields gets hand-written answers for the field reader.
OUT_DIR/cases gets small case files (CSV, JSON, JSON Lines; UTF-8 and CP932) behind the
selector bytes of the case reader target; OUT_DIR/batch the same files behind the selector
bytes of the whole batch run (every results format, both sheet encodings). OUT_DIR/printer
gets printer files (the transcripts' sheets as a printer receives them, in Shift-JIS and in
UTF-8, with an earlier printout, and what is no printout) behind the selector bytes of the
printer file target. OUT_DIR/utf8session gets the same standard inputs in UTF-8, as a UTF-8
terminal types them, behind the fault bytes of the --utf8 session target, and a few lines of
characters Shift-JIS holds one or two columns wide, or not at all.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import run_sessions  # noqa: E402  (the transcripts' blocks: the sheets as printed)

MARKERS = {"CR": b"\r", "LF": b"\n", "CRLF": b"\r\n", "FF": b"\f", "BS": b"\b", "ESC": b"\x1b",
           "TAB": b"\t", "NUL": b"\0", "SUB": b"\x1a", "SP": b" "}
TOKEN = re.compile(r"<(CRLF|CR|LF|FF|BS|ESC|TAB|NUL|SUB|SP|x[0-9A-Fa-f]{2})>")


def expand(line):
    out, pos = bytearray(), 0
    for m in TOKEN.finditer(line):
        out += line[pos:m.start()].encode("cp932", errors="replace")
        name = m.group(1)
        out += bytes([int(name[1:], 16)]) if name.startswith("x") else MARKERS[name]
        pos = m.end()
    return bytes(out + line[pos:].encode("cp932", errors="replace"))


def session_stdin(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"^--- stdin\n(.*?)(?=^--- |\Z)", text, re.S | re.M)
    if not m or not m.group(1).strip("\n"):
        return b""
    lines = m.group(1).rstrip("\n").split("\n")
    no_lf = lines[-1].endswith("<NOLF>")
    if no_lf:
        lines[-1] = lines[-1][:-len("<NOLF>")]
    data = b"\n".join(expand(line) for line in lines)
    return data if no_lf else data + b"\n"


# Fault bytes of the session target: none; printer cannot be opened; cannot be written;
# cannot be opened once; console takes 200 bytes; input unreadable after one line.
FAULTS = [0x00, 0x01, 0x02, 0x05, 0x10, 0xA0]

HAND_SESSIONS = [
    b"1\n" * 40,                     # every answer 1: print, and a valid answer everywhere
    b"2\n" * 40,                     # sheet on the screen, round and round
    b"1\n" * 20 + b"3\n" * 3,
    b"2\r\n" * 20 + b"3\r\n",        # CR LF line ends
    b"1\n" * 10 + b"dir\n" + b"1\n" * 10,   # a pause answered with a command
    b"1\n" * 5 + b"\x1a\n",          # Ctrl-Z line: the end of the input
    b"0\n3\n-1\n\t2\n" + b"1\n" * 20,
    b"1E39\n", b"\x00\n", b"\x81\n", b"+\n", b".\n",
    b"1\n" * 30 + b"x" * 300 + b"\n" + b"1\n" * 5,
]

FIELD_ANSWERS = [
    b"", b"3", b" 3", b"12", b"123", b"-1", b"1,", b"12x", b"+", b"-", b"\t2", b"a", b"1.",
    b"1 500", b"2.5", b"1.5e3", b"1.5D3", b"1.5+3", b"1.5-3", b".", b"-.", b".E5", b"E5",
    b"1.5E", b"1.5+", b"1E39", b"-1E39", b"1E-50", b"3.4028235E38", b"12345678901",
    b"1.2.3", b"\x00", b"\x81", b"1\x1a", b"1\r\n2\n", b"abc\r\n", b"1234567890123456789\x83\x41",
    b"\x82\xa0" * 12, b"1,2.5,text", b"9" * 12,
]

CSV_HEADER = ("tag,serial,fluid,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,"
              "d_pipe,plate_material,dp\n")
CSV_ROW = "FT-101,J-1,WATER,1,100,80,998.2,999.1,20,5,1.002,1,102.3,6,2500\n"
JSON_OBJECT = ('{"tag": "FT-101", "taps": "flange", "q_max": 100, "q_avg": "80", "rho": 998.2, '
               '"rho_ref": 999.1, "t": -5, "p": 5, "viscosity": 1.002, "pipe_material": "SUS304", '
               '"d_pipe": 102.3, "plate_material": 6, "dp [kPa]": 24.5, "fluid": null}')
CASE_FILES = [
    # (selector bits 0-1: 0 CSV, 1 JSON, 2 JSON Lines; the file as text, encoded below)
    (0, CSV_HEADER + CSV_ROW * 3),
    (0, CSV_HEADER + CSV_ROW.replace("WATER", "冷却水").replace(",1,100", ",縮　流　タップ,100")),
    (0, CSV_HEADER.replace("dp", "dp [Pa]").replace("q_max", "Q_MAX [m3/s]") + CSV_ROW.replace(",100,", ",0.02,")),
    (0, CSV_HEADER + '"FT\n101","J,1","a ""b""",1,100,80,998,999,20,5,1,1,100,6,2500\r\n'),
    (0, CSV_HEADER + "A,B,C,5,2,500,x,1e39,,0,-1,STEEL,1.5D3,6.0,inf\n" + CSV_ROW[:-4] + "\n"),
    (0, CSV_HEADER.replace("\n", ",d20 [in],date,u_dp\n") + CSV_ROW[:-6] + ",,2,2024-02-29,0.5\n"),
    (0, CSV_HEADER), (0, ""), (0, "tag,dp [psi]\n"), (0, 'A,"B\n'),
    (1, "[" + JSON_OBJECT + ",\n" + JSON_OBJECT + "]"),
    (1, JSON_OBJECT + "\n" + JSON_OBJECT),
    (1, '[1, {"taps": [1]}, {"q_max": 1e400}, ' + JSON_OBJECT + ']'),
    (1, '[{"taps": 1 "dp": 2}]'), (1, "[]"), (1, "["),
    (2, JSON_OBJECT + "\n{bad\n\n" + JSON_OBJECT.replace("FT-101", "ＦＴ−１０１") + "\n"),
    (2, '{"taps": true, "tag": "\\u00e9"}\n[1]\n"x"\n'),
]


# Fault bytes of the --utf8 session target: none; the UTF-8 printer too; and with it a
# printer that cannot be opened once, and input unreadable after one line.
UTF8_FAULTS = [0x00, 0x08, 0x0D, 0xA8]
UTF8_HAND_SESSIONS = [
    "1\n1\nFT-ν×°Ω\nJ-ｶﾀｶﾅ\n冷却水😀\n" + "1\n" * 30,  # narrow Greek and signs, half-width, an emoji
    "1\n1\n" + "ＦＩＣ－２０１" * 3 + "\n" + "\x1b[2J\n" + "2\n" * 30,
    "2\n" * 10 + "echo 冷却水\n" + "2\n" * 20,             # a command at a pause, in UTF-8
]


def main():
    sessions_dir, out_dir = sys.argv[1], sys.argv[2]
    session_out = os.path.join(out_dir, "session")
    fields_out = os.path.join(out_dir, "fields")
    os.makedirs(session_out, exist_ok=True)
    os.makedirs(fields_out, exist_ok=True)
    stdins = [session_stdin(os.path.join(sessions_dir, name))
              for name in sorted(os.listdir(sessions_dir)) if name.endswith(".session")]
    count = 0
    for k, stdin in enumerate(stdins + HAND_SESSIONS):
        for fault in FAULTS:
            with open(os.path.join(session_out, f"seed-{k:03d}-{fault:02x}"), "wb") as f:
                f.write(bytes([fault]) + stdin)
            count += 1
    for k, answer in enumerate(FIELD_ANSWERS):
        # Each answer as an integer, a real and a text field, and through whole reads.
        for selector in (0x00, 0x01, 0x02, 0x03, 0x07, 0x0B, 0x0F, 0x13):
            with open(os.path.join(fields_out, f"seed-{k:03d}-{selector:02x}"), "wb") as f:
                f.write(bytes([selector]) + answer)
    utf8_out = os.path.join(out_dir, "utf8session")
    os.makedirs(utf8_out, exist_ok=True)
    utf8_stdins = [stdin.decode("cp932", errors="replace").encode("utf-8") for stdin in stdins]
    utf8_stdins += [text.encode("utf-8") for text in UTF8_HAND_SESSIONS] + [b"1\n1\n\xe3\x81\n\xff\n" + b"1\n" * 30]
    for k, stdin in enumerate(utf8_stdins):
        for fault in UTF8_FAULTS:
            with open(os.path.join(utf8_out, f"seed-{k:03d}-{fault:02x}"), "wb") as f:
                f.write(bytes([fault]) + stdin)
    cases_out = os.path.join(out_dir, "cases")
    os.makedirs(cases_out, exist_ok=True)
    case_seeds = 0
    for k, (fmt, text) in enumerate(CASE_FILES):
        variants = [(0x00, text.encode("utf-8")), (0x04, b"\xef\xbb\xbf" + text.encode("utf-8")),
                    (0x08, text.encode("cp932", errors="replace")),
                    (0x00, text.encode("cp932", errors="replace"))]
        for j, (encoding, data) in enumerate(variants):
            with open(os.path.join(cases_out, f"seed-{k:03d}-{j}"), "wb") as f:
                f.write(bytes([fmt | encoding]) + data)
            case_seeds += 1
    batch_out = os.path.join(out_dir, "batch")
    os.makedirs(batch_out, exist_ok=True)
    batch_seeds = 0
    for k, (fmt, text) in enumerate(CASE_FILES):
        # Results as CSV UTF-8, CSV CP932, JSON, JSON Lines; the sheets in UTF-8 for some;
        # the file through a pipe for others.
        for results, extra in ((0x00, 0x00), (0x10, 0x40), (0x20, 0x80), (0x30, 0xC0)):
            data = text.encode("utf-8") if results != 0x10 else text.encode("cp932", errors="replace")
            with open(os.path.join(batch_out, f"seed-{k:03d}-{results:02x}"), "wb") as f:
                f.write(bytes([fmt | results | extra]) + data)
            batch_seeds += 1
    printer_out = os.path.join(out_dir, "printer")
    os.makedirs(printer_out, exist_ok=True)
    printer_seeds = 0
    for k, data in enumerate(printer_files(sessions_dir)):
        # Detected, Shift-JIS or UTF-8; pieces of several sizes; no fault and each fault.
        for selector in (0x00, 0x05, 0x0A, 0x1C, 0x20, 0x40, 0x63, 0xE0):
            with open(os.path.join(printer_out, f"seed-{k:03d}-{selector:02x}"), "wb") as f:
                f.write(bytes([selector]) + data)
            printer_seeds += 1
    print(f"seeds: {count} sessions from {len(stdins)} transcripts, "
          f"{len(FIELD_ANSWERS) * 8} field answers, {case_seeds} case files, "
          f"{batch_seeds} batch runs, {printer_seeds} printer files")


def printer_files(sessions_dir):
    """Printer files: sheets as the printer receives them (one line end before the first, two
    before a later one, one at the end of the run), in Shift-JIS and UTF-8, and a few that
    are no printout."""
    def block(name):
        return run_sessions.convert("{{" + name + "}}", "cp932", name)
    sheets = ["sheet-corner-water40", "sheet-dd2-water80", "sheet-flange-methanol-minus10",
              "sheet-vena-t20-kl"]
    files = []
    for first, second in zip(sheets, sheets[1:] + sheets[:1]):
        sjis = b"\r\n" + block(first) + b"\r\n\r\n" + block(second) + b"\r\n"
        files += [sjis, run_sessions.sjis_to_utf8(sjis), b"EARLIER PRINTOUT\r\n" + sjis]
    files += [b"", b"\r\n\x0c\x08 \r\r\n", b"AB\xff\r\n", b"A\tB\rC\x08D\x0cE" * 20,
              b"\x82" * 300, b"x" * 3000 + b"\r\n"]
    return files


if __name__ == "__main__":
    main()
