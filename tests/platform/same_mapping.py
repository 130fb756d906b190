#!/usr/bin/env python3
"""The Windows program's Shift-JIS mapping against the Linux program's, line for line: both
tables come from tests/support/shift_jis_table.cpp, one built for each system.

Usage: same_mapping.py LINUX_TABLE_PROGRAM [WINE] WINDOWS_TABLE_PROGRAM
Exits 77 (skipped) when the Linux program has not been built.
"""
import os
import subprocess
import sys


def table(command):
    out = subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout
    return out.replace(b"\r\n", b"\n").decode("ascii").splitlines()


def main(args):
    linux, windows = args[0], args[1:]
    if not os.path.exists(linux):
        print(f"{linux} is not built: build the Linux program first")
        return 77
    expected, got = table([linux]), table(windows)
    if expected == got:
        print(f"the same {len(got)} mappings")
        return 0
    missing = sorted(set(expected) - set(got))[:20]
    extra = sorted(set(got) - set(expected))[:20]
    print("Linux only:", *missing, sep="\n  ")
    print("Windows only:", *extra, sep="\n  ")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
