#!/usr/bin/env python3
"""A pause answered with a command line runs it through the system's command interpreter
(/bin/sh, or cmd.exe on Windows) and the run goes on with the next line of input: the
program's screens are the same as when the pause is answered with an empty line, and the
command's file is there.

Usage: pause_command.py [--wine WINE] PROGRAM
"""
import os
import subprocess
import sys
import tempfile

# A case sized to the screen (print answer 2), its summary pause answered by ANSWER; the input
# ends at the menu after it (the run ends there with its end-of-input report, status 1).
LINES = ["2", "FT-101", "J-2026-001", "WATER", "1", "1", "50", "37.5", "992.2", "1000", "40",
         "3", "0.656", "1", "102.3", "6", "2500", "ANSWER"]


def run(command, answer, env):
    stdin = "".join((answer if line == "ANSWER" else line) + "\n" for line in LINES).encode()
    with tempfile.TemporaryDirectory(prefix="orifice-pause-") as work:
        result = subprocess.run(command, input=stdin, capture_output=True, cwd=work, env=env,
                                timeout=120)
        made = os.path.join(work, "made.txt")
        text = open(made, "rb").read() if os.path.exists(made) else None
    return result, text


def main(argv):
    env = None
    command = []
    if argv[0] == "--wine":
        command, env = [argv[1]], dict(os.environ, WINEDEBUG="-all")
        argv = argv[2:]
    command.append(os.path.abspath(argv[0]))
    plain, _ = run(command, "", env)
    ran, made = run(command, "echo made> made.txt", env)
    faults = []
    if plain.returncode != 1 or ran.returncode != 1:
        faults.append(f"exit status {plain.returncode} and {ran.returncode}, expected 1")
    if ran.stdout != plain.stdout or ran.stderr != plain.stderr:
        faults.append("the screens differ from a run whose pause was answered with an empty line")
    if b"Pause - " not in plain.stdout or b"F6501" not in plain.stderr:
        faults.append("the run did not reach the pause and the menu after it")
    if made is None or not made.startswith(b"made"):
        faults.append(f"the command's file holds {made!r}")
    for fault in faults:
        print(fault)
    print("ok" if not faults else "FAIL")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
