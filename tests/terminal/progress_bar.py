#!/usr/bin/env python3
"""`orifice batch` in a real terminal (tmux): a run of more than a second draws its progress
on standard error, redrawn in place, and erases it before the summary; with standard error
in a pipe or a file, the same run shows none of it.

Usage: progress_bar.py PROGRAM     Exit status 0 when all is well, 1 on a fault, 77 without
tmux.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

HEADER = "tag,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp\n"
CASE = "FT-101,1,50,37.5,992.2,1000,40,3,0.656,1,102.3,6,2500\n"
# A file long enough for a run of some seconds with its sheets, however fast the build.
CASES = 300000
BAR = re.compile(r"^\[[# ]{20}\] +\d+%  \d+ cases  \d+ cases/s  \d.* left$")
COUNT = re.compile(r"^\d+ cases  \d+ cases/s  \d+ s$")
SUMMARY = re.compile(r"^%d cases: %d sized; \d" % (CASES, CASES))

failures = []


def tmux(socket, *args):
    return subprocess.run(["tmux", "-u", "-L", socket, "-f", "/dev/null", *args],
                          capture_output=True, text=True, check=True).stdout


def watch(command, seconds=120):
    """Runs `command` in a new terminal of 100 x 30 (a tmux server of its own) and returns
    every screen seen while it ran (read ten times a second), the last one last."""
    watch.runs = getattr(watch, "runs", 0) + 1
    socket = f"orifice-progress-{os.getpid()}-{watch.runs}"
    tmux(socket, "new-session", "-d", "-s", "run", "-x", "100", "-y", "30",
         "sh -c " + shlex.quote(command + "; echo EXIT=$?; sleep 600"))
    screens = []
    began = time.time()
    deadline = time.time() + seconds
    try:
        while time.time() < deadline:
            screen = [line.rstrip() for line in tmux(socket, "capture-pane", "-p", "-t", "run").split("\n")]
            screens.append(screen)
            if any(line.startswith("EXIT=") for line in screen):
                print(f"{time.time() - began:5.1f} s: {command}")
                return screens
            time.sleep(0.1)
        failures.append(f"{command}: did not end in {seconds} s")
        return screens
    finally:
        subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)


def check(name, condition, screens):
    if not condition:
        failures.append(name + "\n" + "\n".join("    |" + l for l in screens[-1] if l))


def main():
    if shutil.which("tmux") is None:
        print("tmux is not installed: skipped")
        return 77
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="orifice-progress-") as work:
        with open(os.path.join(work, "big.csv"), "w") as f:
            f.write(HEADER + CASE * CASES)
        # A case file that comes slowly down a pipe, its size not known: 15 pieces of more than
        # the 64 KiB the program reads at a time, a fifth of a second apart.
        with open(os.path.join(work, "slowly.py"), "w") as f:
            f.write("import sys, time\nsys.stdout.write(%r)\nfor i in range(15):\n"
                    "    sys.stdout.write(%r)\n    sys.stdout.flush()\n    time.sleep(0.2)\n"
                    % (HEADER, CASE * 1500))
        cd = f"cd {shlex.quote(work)} && "
        run = f"{shlex.quote(program)} batch"

        # On the terminal: the bar while it runs, the summary in its place at the end.
        screens = watch(cd + f"{run} big.csv -o r.csv --sheets s.prn")
        seen = [line for screen in screens for line in screen if BAR.match(line)]
        check("no progress bar was seen on the terminal", seen, screens)
        last = [line for line in screens[-1] if line]
        check("the summary is not the last line before the exit status, or the bar is left",
              len(last) == 2 and SUMMARY.match(last[0]) and last[1] == "EXIT=0", screens)

        # A file of unknown size (a pipe on standard input): the cases, the rate and the time.
        screens = watch(cd + f"{sys.executable} slowly.py | {run} - -o r.csv")
        check("no count of cases was seen for standard input",
              any(COUNT.match(line) for screen in screens for line in screen), screens)
        last = [line for line in screens[-1] if line]
        check("the count is left on the terminal",
              len(last) == 2 and last[0].startswith("22500 cases: 22500 sized; "), screens)

        # Standard error in a pipe, or in a file: no bar at any time, and no carriage return.
        screens = watch(cd + f"{run} big.csv -o r.csv --sheets s.prn 2>&1 | cat")
        check("a progress bar was drawn into a pipe",
              not any("cases/s" in line for screen in screens for line in screen), screens)
        check("the summary did not come through the pipe",
              any(SUMMARY.match(line) for line in screens[-1]), screens)
        screens = watch(cd + f"{run} big.csv -o r.csv --sheets s.prn 2> errors.txt")
        with open(os.path.join(work, "errors.txt"), "rb") as f:
            errors = f.read()
        check("standard error in a file got more than the summary: %r" % errors[:200],
              SUMMARY.match(errors.decode()) and errors.count(b"\n") == 1 and b"\r" not in errors, screens)
        # --quiet: nothing at all on the terminal.
        screens = watch(cd + f"{run} big.csv -o r.csv --sheets s.prn --quiet")
        check("--quiet showed a bar or a summary",
              [line for line in screens[-1] if line] == ["EXIT=0"] and
              not any("cases" in line for screen in screens for line in screen), screens)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
