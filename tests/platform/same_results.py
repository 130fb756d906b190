#!/usr/bin/env python3
"""The Windows program against the Linux program on the benchmark's generated instrument
index (every tap type and material): the calculation sheets byte for byte, and every result
field of the calculator's own the same text. The ISO 5167-2:2003 comparison is left out,
since each system's double-precision exp and log may differ in the last bit.

Usage: same_results.py LINUX_PROGRAM [WINE] WINDOWS_PROGRAM [CASES]
Exits 77 (skipped) when the Linux program has not been built.
"""
import csv
import io
import os
import subprocess
import sys
import tempfile

# The benchmark's generated index: all four tap types, every material, a spread of sizes.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
from batch_bench import write_index  # noqa: E402


def run(command, work):
    result = subprocess.run([*command, "batch", "index.csv", "--sheets", "sheets.prn"],
                            cwd=work, capture_output=True, timeout=600,
                            env=dict(os.environ, WINEDEBUG="-all"))
    with open(os.path.join(work, "sheets.prn"), "rb") as f:
        sheets = f.read()
    os.remove(os.path.join(work, "sheets.prn"))
    rows = list(csv.reader(io.StringIO(result.stdout.decode("utf-8-sig"))))
    return result.returncode, sheets, rows


def calculators_own(rows):
    """Every field but the 2003 comparison; the warnings without the 2003 limits."""
    header = rows[0]
    keep = [i for i, name in enumerate(header) if "2003" not in name and name != "warnings"]
    warnings = header.index("warnings")
    out = []
    for row in rows[1:]:
        own = "; ".join(w for w in row[warnings].split("; ") if not w.startswith("iso2003"))
        out.append([row[i] for i in keep] + [own])
    return out


def main(args):
    cases = 3000
    if args[-1].isdigit():
        cases = int(args.pop())
    linux, windows = os.path.abspath(args[0]), args[1:-1] + [os.path.abspath(args[-1])]
    if not os.path.exists(linux):
        print(f"{linux} is not built: build the Linux program first")
        return 77
    with tempfile.TemporaryDirectory(prefix="orifice-same-") as work:
        write_index(os.path.join(work, "index.csv"), cases)
        status_l, sheets_l, rows_l = run([linux], work)
        status_w, sheets_w, rows_w = run(windows, work)
    faults = []
    if status_l != status_w:
        faults.append(f"exit status {status_l} on Linux, {status_w} on Windows")
    if len(rows_l) != cases + 1 or len(rows_w) != len(rows_l):
        faults.append(f"{len(rows_l) - 1} and {len(rows_w) - 1} results for {cases} cases")
    if sheets_l != sheets_w:
        faults.append("the sheets differ")
    for n, (a, b) in enumerate(zip(calculators_own(rows_l), calculators_own(rows_w)), 2):
        if a != b:
            faults.append(f"line {n}: the results differ: {[(x, y) for x, y in zip(a, b) if x != y][:5]}")
            if len(faults) > 10:
                break
    for fault in faults:
        print(fault)
    sized = sum(1 for r in rows_l[1:] if r[1] == "ok")
    print(f"{cases} cases, {sized} sized: " + ("the same" if not faults else "FAIL"))
    return 1 if faults or sized == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
