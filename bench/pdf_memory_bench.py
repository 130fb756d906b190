#!/usr/bin/env python3
"""`orifice pdf` on printer files of 100 and of 10 000 sheets: the peak memory of each run and
its time a page, the two sizes measured in the same run (these machines are shared and noisy:
read the ratios). A program that reads the printer file page by page keeps its peak memory
flat in the number of sheets.

  bench/pdf_memory_bench.py PROGRAM [PROGRAM...] [SHEETS]     (default 10000)

The printer files are the --sheets of the generated index of bench/batch_bench.py, made by
the first program. Several programs (two builds, say) are run in turns on the same files.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import batch_bench  # noqa: E402  (the generated index)


def peak_and_time(command):
    """The peak resident memory of one run in KiB and its wall time in seconds."""
    start = time.perf_counter()
    out = subprocess.run(["/usr/bin/time", "-f", "%M", *command], stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    wall = time.perf_counter() - start
    if out.returncode != 0:
        sys.exit(f"{command}: exit status {out.returncode}: {out.stderr}")
    return int(out.stderr.strip().splitlines()[-1]), wall


def main():
    args = sys.argv[1:]
    many = int(args.pop()) if len(args) > 1 and args[-1].isdigit() else 10000
    programs = [os.path.abspath(p) for p in args]
    if not programs:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory(prefix="orifice-pdf-bench-") as work:
        files = {}
        for sheets in (100, many):
            index = os.path.join(work, f"index-{sheets}.csv")
            batch_bench.write_index(index, sheets)
            files[sheets] = os.path.join(work, f"sheets-{sheets}.prn")
            subprocess.run([programs[0], "batch", index, "-o", os.path.join(work, "r.csv"),
                            "--sheets", files[sheets]], check=True)
        pdf = os.path.join(work, "sheets.pdf")
        results = {}
        for sheets, prn in files.items():
            for program in programs:  # in turns on each file
                results[program, sheets] = peak_and_time([program, "pdf", prn, "-o", pdf])
        for program in programs:
            (few_kib, few_s), (many_kib, many_s) = results[program, 100], results[program, many]
            print(program)
            print(f"  100 sheets:   {few_kib:8d} KiB peak, {few_s / 100 * 1000:6.2f} ms a page")
            print(f"  {many} sheets: {many_kib:8d} KiB peak, {many_s / many * 1000:6.2f} ms a page "
                  f"({many_kib / few_kib:.2f} x the memory of 100)")
            if program != programs[0]:
                first = results[programs[0], many]
                print(f"  against the first: {many_kib / first[0]:.2f} x its memory, "
                      f"{many_s / first[1]:.2f} x its time for {many} sheets")


if __name__ == "__main__":
    main()
