#!/usr/bin/env python3
"""Runs the built calculator on every session transcript and compares, byte for byte, its
standard output, standard error, exit status and printer file with the transcript.

A transcript (*.session) is UTF-8 text in sections, each opened by a line "--- NAME":

  args             one command-line argument a line
  setup            one action a line, run in the empty working folder before the program:
                     symlink TARGET NAME     mkdir NAME     file NAME TEXT
  stdin            one input line a line (a line end LF is added to each; <NOLF> at the very
                   end of the section leaves it off the last line)
  stdout, stderr   the bytes the program must write
  status           the exit status
  printer          the bytes the printer file PRN must hold at the end (absent: no PRN file)
  printer-before   bytes PRN holds before the run (a printout already there)

Lines before the first section, and lines starting with "#" in the setup section, are
comments. In stdout, stderr, printer and printer-before the line ends of the transcript are
not bytes: every byte is written out, the control bytes as <CR> <LF> <FF> <BS> <ESC> <TAB>
<NUL> <SUB> <SP> or <xHH>, <CRLF> for both; "{{name}}" stands for the block
tests/e2e/blocks/name.txt, written the same way. A line may not end in a raw blank (write
<SP>) so that no editor can drop it. The text is converted to Shift-JIS (CP932), or, with
--expect-encoding utf-8 on the "args" of a session, left as UTF-8.

With --utf8 every session runs again on a UTF-8 console: "--utf8" is put before its
arguments, its standard input is converted from Shift-JIS to UTF-8, and the expected standard
output and standard error are converted the way a UTF-8 console shows them (the rules below,
written here apart from the program's own converter). A session whose input bytes are not
Shift-JIS text cannot be typed on a UTF-8 terminal and is skipped in that mode. The printer
is not the console: its bytes are compared as Shift-JIS unless --printer-encoding UTF-8 says
the build converts them too (ORIFICE_PRINTER_ENCODING).

The UTF-8 console's rules: bytes 0x00-0x7F unchanged; every double-byte character by CP932,
followed by one blank when its Unicode counterpart is not East Asian wide or full-width (so
it still takes two columns); an unassigned double-byte code as U+3013; any other byte that
is not Shift-JIS (a lead byte without its trail, 0x80, 0xA0, 0xFD-0xFF) as "?".

With --wine WINE the program is a Windows program, run under Wine in a Wine prefix of the
runner's own. There PRN is not a file of the working folder but the printer device, as on
Windows: the prefix's device "prn" is pointed, for each session, at the session's printer
file (created empty first, since a device always exists: an empty file there counts as no
printer output), or where the session's setup points PRN (a missing folder, /dev/full).

Usage: run_sessions.py [--utf8] [--printer-encoding Shift-JIS|UTF-8] [--wine WINE] PROGRAM
                       SESSIONS_DIR [NAME_FILTER]
"""
import shutil
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

MARKERS = {
    "CR": b"\r", "LF": b"\n", "CRLF": b"\r\n", "FF": b"\f", "BS": b"\b", "ESC": b"\x1b",
    "TAB": b"\t", "NUL": b"\0", "SUB": b"\x1a", "SP": b" ",
}
TOKEN = re.compile(r"<(CRLF|CR|LF|FF|BS|ESC|TAB|NUL|SUB|SP|x[0-9A-Fa-f]{2})>|\{\{([\w.-]+)\}\}")
BLOCKS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "blocks")


class TranscriptError(Exception):
    pass


def encode_text(text, encoding):
    # The fullwidth hyphen-minus of CP932 0x817C is written as U+2212 in the transcripts.
    try:
        return text.encode(encoding)
    except UnicodeEncodeError as e:
        raise TranscriptError(f"cannot encode {text!r}: {e}")


def convert(text, encoding, where, depth=0):
    """Transcript text -> bytes: raw line ends dropped, markers and blocks expanded."""
    out = bytearray()
    for number, line in enumerate(text.split("\n"), 1):
        if line.endswith(" ") or line.endswith("\t"):
            raise TranscriptError(f"{where}, line {number}: a raw blank ends the line; write <SP>")
        pos = 0
        for m in TOKEN.finditer(line):
            out += encode_text(line[pos:m.start()], encoding)
            if m.group(1):
                name = m.group(1)
                out += bytes([int(name[1:], 16)]) if name.startswith("x") else MARKERS[name]
            else:
                if depth > 5:
                    raise TranscriptError(f"{where}: blocks nested too deep")
                path = os.path.join(BLOCKS_DIR, m.group(2) + ".txt")
                with open(path, encoding="utf-8") as f:
                    block = f.read()
                if block.endswith("\n"):
                    block = block[:-1]
                out += convert(block, encoding, path, depth + 1)
            pos = m.end()
        out += encode_text(line[pos:], encoding)
    return bytes(out)


def convert_stdin(text, encoding, where):
    if not text:
        return b""
    lines = text.split("\n")
    no_lf = lines[-1].endswith("<NOLF>")
    if no_lf:
        lines[-1] = lines[-1][: -len("<NOLF>")]
    data = b"\n".join(convert(line, encoding, where) for line in lines)
    return data if no_lf else data + b"\n"


def is_lead(b):
    return 0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC


def is_trail(b):
    return 0x40 <= b <= 0x7E or 0x80 <= b <= 0xFC


def sjis_to_utf8(data, keep_columns=True, strict=False):
    """Shift-JIS bytes -> the UTF-8 bytes a UTF-8 console receives (rules in the docstring).
    With strict, None when the bytes are not all Shift-JIS characters."""
    out = []
    i = 0
    while i < len(data):
        b = data[i]
        if b < 0x80:
            out.append(chr(b))
            i += 1
        elif is_lead(b) and i + 1 < len(data) and is_trail(data[i + 1]):
            try:
                ch = data[i:i + 2].decode("cp932")
            except UnicodeDecodeError:
                if strict:
                    return None
                ch = "\u3013"
            else:
                if keep_columns and unicodedata.east_asian_width(ch) not in ("W", "F"):
                    ch += " "
            out.append(ch)
            i += 2
        elif 0xA1 <= b <= 0xDF:
            out.append(data[i:i + 1].decode("cp932"))
            i += 1
        else:
            if strict:
                return None
            out.append("?")
            i += 1
    return "".join(out).encode("utf-8")


def parse(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    sections = {}
    name = None
    body = []
    for line in text.split("\n"):
        m = re.fullmatch(r"--- ([\w-]+)", line)
        if m:
            if name is not None:
                sections[name] = "\n".join(body)
            name, body = m.group(1), []
            if name in sections:
                raise TranscriptError(f"{path}: section {name} twice")
        elif name is not None:
            body.append(line)
    if name is not None:
        sections[name] = "\n".join(body)
    for key in sections:
        # The line before the next section header ends the section.
        if sections[key].endswith("\n"):
            sections[key] = sections[key][:-1]
    known = {"args", "setup", "stdin", "stdout", "stderr", "status", "printer", "printer-before"}
    unknown = set(sections) - known
    if unknown:
        raise TranscriptError(f"{path}: unknown sections {sorted(unknown)}")
    for required in ("stdout", "status"):
        if required not in sections:
            raise TranscriptError(f"{path}: no {required} section")
    return sections


def show_difference(label, expected, actual):
    i = next((k for k in range(min(len(expected), len(actual))) if expected[k] != actual[k]),
             min(len(expected), len(actual)))
    lo = max(0, i - 60)
    return (f"  {label} differs at byte {i} (expected {len(expected)} bytes, got {len(actual)}):\n"
            f"    expected ...{expected[lo:i + 60]!r}\n"
            f"    actual   ...{actual[lo:i + 60]!r}\n")


class Skipped(Exception):
    pass


class Wine:
    """A Wine prefix of this run's own, whose printer device can be pointed anywhere."""

    def __init__(self, wine):
        self.wine = wine
        self.prefix = tempfile.mkdtemp(prefix="orifice-wine-")
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all")
        subprocess.run([wine, "wineboot", "--init"], env=self.env, capture_output=True,
                       check=True, timeout=300)

    def point_printer_at(self, target):
        device = os.path.join(self.prefix, "dosdevices", "prn")
        if os.path.lexists(device):
            os.remove(device)
        os.symlink(target, device)

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)
        shutil.rmtree(self.prefix, ignore_errors=True)


def run_session(program, path, utf8_console=False, utf8_printer=False, wine=None):
    s = parse(path)
    args = [a for a in s.get("args", "").split("\n") if a]
    encoding = "cp932"
    if "--expect-encoding" in args:
        k = args.index("--expect-encoding")
        encoding = args[k + 1]
        del args[k:k + 2]
    stdin = convert_stdin(s.get("stdin", ""), encoding, path + " stdin")
    expected = {
        "stdout": convert(s["stdout"], encoding, path + " stdout"),
        "stderr": convert(s.get("stderr", ""), encoding, path + " stderr"),
    }
    if utf8_console:
        args = ["--utf8"] + args
        if encoding == "cp932":
            stdin = sjis_to_utf8(stdin, keep_columns=False, strict=True)
            if stdin is None:
                raise Skipped("its input is not Shift-JIS text")
            expected = {k: sjis_to_utf8(v) for k, v in expected.items()}
            # A UTF-8 terminal gets the cursor home after every erase-display.
            expected["stdout"] = expected["stdout"].replace(b"\x1b[2J", b"\x1b[2J\x1b[H")
    status = int(s["status"].strip())
    with tempfile.TemporaryDirectory(prefix="orifice-session-") as work:
        for line in s.get("setup", "").split("\n"):
            words = line.split(" ", 2)
            if not line or line.startswith("#"):
                continue
            if words[0] == "symlink":
                os.symlink(words[1], os.path.join(work, words[2]))
            elif words[0] == "mkdir":
                os.mkdir(os.path.join(work, words[1]))
            elif words[0] == "file":
                with open(os.path.join(work, words[1]), "w") as f:
                    f.write(words[2] if len(words) > 2 else "")
            else:
                raise TranscriptError(f"{path}: unknown setup action {line!r}")
        prn = os.path.join(work, "PRN")
        if "printer-before" in s:
            with open(prn, "wb") as f:
                f.write(convert(s["printer-before"], "cp932", path + " printer-before"))
        command, env = [program] + args, None
        if wine:
            if os.path.islink(prn):
                wine.point_printer_at(os.path.join(work, os.readlink(prn)))
            else:
                if not os.path.exists(prn):
                    open(prn, "wb").close()
                wine.point_printer_at(prn)
            command, env = [wine.wine] + command, wine.env
        try:
            result = subprocess.run(command, input=stdin, capture_output=True,
                                    cwd=work, timeout=60, env=env)
        except subprocess.TimeoutExpired:
            return "  the program did not end within 60 s\n"
        report = ""
        for stream in ("stdout", "stderr"):
            actual = getattr(result, stream)
            if actual != expected[stream]:
                report += show_difference(stream, expected[stream], actual)
        if result.returncode != status:
            report += f"  exit status {result.returncode}, expected {status}\n"
        if "printer" in s:
            want = convert(s["printer"], "cp932", path + " printer")
            if utf8_printer:
                want = sjis_to_utf8(want)
            if not os.path.isfile(prn):
                report += "  no printer file PRN\n"
            else:
                with open(prn, "rb") as f:
                    got = f.read()
                if got != want:
                    report += show_difference("printer", want, got)
        elif (os.path.lexists(prn) and os.path.isfile(prn) and "printer-before" not in s and
              (not wine or os.path.getsize(prn) > 0)):
            report += "  a printer file PRN was written\n"
        return report


def main():
    argv = sys.argv[1:]
    utf8_console = "--utf8" in argv
    if utf8_console:
        argv.remove("--utf8")
    utf8_printer = False
    if "--printer-encoding" in argv:
        k = argv.index("--printer-encoding")
        utf8_printer = argv[k + 1].upper() == "UTF-8"
        del argv[k:k + 2]
    wine = None
    if "--wine" in argv:
        k = argv.index("--wine")
        wine = Wine(argv[k + 1])
        del argv[k:k + 2]
    try:
        return run_all(argv, utf8_console, utf8_printer, wine)
    finally:
        if wine:
            wine.close()


def run_all(argv, utf8_console, utf8_printer, wine):
    program, directory = os.path.abspath(argv[0]), argv[1]
    name_filter = argv[2] if len(argv) > 2 else ""
    paths = sorted(os.path.join(directory, n) for n in os.listdir(directory)
                   if n.endswith(".session") and name_filter in n)
    failed = 0
    skipped = 0
    for path in paths:
        try:
            report = run_session(program, path, utf8_console, utf8_printer, wine)
        except TranscriptError as e:
            report = f"  bad transcript: {e}\n"
        except Skipped as e:
            print(f"skip {os.path.basename(path)}: {e}")
            skipped += 1
            continue
        name = os.path.basename(path)
        if report:
            failed += 1
            print(f"FAIL {name}\n{report}", end="")
        else:
            print(f"ok   {name}")
    passed = len(paths) - failed - skipped
    print(f"{passed} passed, {failed} failed" + (f", {skipped} skipped" if skipped else ""))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
