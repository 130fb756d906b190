#!/usr/bin/env python3
"""The batch front end timed as a whole on a generated instrument index, against `cat` of the
same bytes measured in the same run (these machines are shared and noisy: read the ratios).

  bench/batch_bench.py PROGRAM [PROGRAM...] [CASES]     (default 100000)

Prints cases a second for CSV in and CSV results out, the same with --sheets, each as a ratio
to cat, the same from the user time alone, the peak memory of the run for CASES and for
ten times as many, and the time of a file of 200 000 rows that all fail, standard error in a
file and on a pseudo-terminal (what the run's error messages cost). Several programs
(two builds, say) are timed in turns, round after round, so that the machine's load weighs
on each alike; their ratios to cat and to the first program are then comparable.
"""
import os
import random
import resource
import subprocess
import sys
import tempfile
import threading
import time

HEADER = ("tag,serial,fluid,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,"
          "plate_material,d_pipe,dp\n")


def write_index(path, cases, seed=1):
    rng = random.Random(seed)
    with open(path, "w") as f:
        f.write(HEADER)
        for i in range(cases):
            taps = i % 4 + 1
            d_pipe = rng.choice([52.7, 77.9, 102.3, 151.0, 202.7, 254.5, 304.7])
            q_max = round(rng.uniform(0.5, 3.0) * d_pipe * d_pipe / 100, 2)
            f.write(f"FT-{i:06d},J-{i % 997:04d},WATER,{taps},{q_max},{round(q_max * 0.75, 2)},"
                    f"{round(rng.uniform(800, 1000), 1)},1000,{rng.randint(-10, 200)},"
                    f"{round(rng.uniform(0.5, 20), 1)},{round(rng.uniform(0.3, 5), 3)},"
                    f"{rng.randint(1, 9)},{rng.randint(1, 9)},{d_pipe},{rng.choice([1000, 2500, 5000])}\n")


def write_bad_index(path, rows=200000):
    """Rows that all fail (a differential pressure that is not a number): one error each."""
    with open(path, "w") as f:
        f.write(HEADER)
        row = "FT-{:06d},J-1,WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,x\n"
        for i in range(rows):
            f.write(row.format(i))


def _read_all(fd):
    try:
        while os.read(fd, 65536):
            pass
    except OSError:  # the program has ended and closed the terminal
        pass


def run_once(command, stderr=None):
    """The wall time of one run, and the processor time it took in user mode (the program's
    own work, without the waits of a shared machine and of the disk, the fsync of the results
    included)."""
    start = time.perf_counter()
    drain = None
    if stderr == "terminal":
        # A pseudo-terminal, read as fast as it comes (a terminal window is slower still).
        master, slave = os.openpty()
        drain = threading.Thread(target=lambda: _read_all(master))
        drain.start()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=slave)
        os.close(slave)
    elif stderr:
        with open(stderr, "wb") as errors:
            process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=errors)
    else:
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if drain:
        drain.join()
        os.close(master)
    # 1: the run went through, and some cases failed (the generated index holds cases whose
    # numbers are no solution: a flow too large for its pipe).
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit(f"{command}: exit status {status}")
    return time.perf_counter() - start, usage.ru_utime


def timed_in_turns(commands, rounds=5, stderr=None):
    """The best wall and user times of each command over `rounds` rounds, the commands run in
    turn (their standard error to the file `stderr`, or none)."""
    best = [None] * len(commands)
    for _ in range(rounds):
        for i, command in enumerate(commands):
            wall, user = run_once(command, stderr)
            best[i] = (wall, user) if best[i] is None else (min(best[i][0], wall), min(best[i][1], user))
    return best


def peak_kib(command):
    out = subprocess.run(["/usr/bin/time", "-f", "%M", *command],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if out.returncode not in (0, 1):  # 1: some cases failed (run_once)
        sys.exit(f"{command}: exit status {out.returncode}")
    return int(out.stderr.strip().splitlines()[-1])


def main():
    args = sys.argv[1:]
    cases = int(args.pop()) if len(args) > 1 and args[-1].isdigit() else 100000
    programs = [os.path.abspath(p) for p in args]
    if not programs:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory(prefix="orifice-bench-") as work:
        index = os.path.join(work, "index.csv")
        write_index(index, cases)
        results = os.path.join(work, "results.csv")
        sheets = os.path.join(work, "sheets.prn")
        # The same run on one core: taskset when it is there.
        pin = ["taskset", "-c", "0"] if subprocess.run(["which", "taskset"], capture_output=True).returncode == 0 else []
        commands = [[*pin, "sh", "-c", f"cat {index} > {results}"]]
        for program in programs:
            commands.append([*pin, program, "batch", index, "-o", results])
            commands.append([*pin, program, "batch", index, "-o", results, "--sheets", sheets])
        best = timed_in_turns(commands)
        walls = [wall for wall, _ in best]
        cat = walls[0]
        size = os.path.getsize(index)
        print(f"index: {cases} cases, {size / 1e6:.1f} MB")
        print(f"cat:               {cases / cat:12.0f} cases/s  (baseline)")
        for n, program in enumerate(programs):
            batch, with_sheets = walls[1 + 2 * n], walls[2 + 2 * n]
            against = ""
            if n > 0:
                against = (f"  ({walls[1] / batch:.2f} x and {walls[2] / with_sheets:.2f} x "
                           f"as fast as the first)")
            print(program + against)
            print(f"  batch, CSV -> CSV: {cases / batch:12.0f} cases/s  {batch / cat:7.1f} x cat")
            print(f"  batch --sheets:    {cases / with_sheets:12.0f} cases/s  {with_sheets / cat:7.1f} x cat")
            user, user_sheets = best[1 + 2 * n][1], best[2 + 2 * n][1]
            against = ""
            if n > 0:
                against = (f"  ({best[1][1] / user:.2f} x and {best[2][1] / user_sheets:.2f} x "
                           f"the first)")
            print(f"  user time alone:   {cases / user:12.0f} and {cases / user_sheets:.0f} cases/s" + against)
        # Every row an error: the messages on standard error (a file) are what it costs.
        bad = os.path.join(work, "bad.csv")
        write_bad_index(bad)
        # A program that holds back messages after --max-errors (default 100) is timed with
        # every message shown too (--max-errors 0).
        bad_commands, names = [], []
        for program in programs:
            bad_commands.append([*pin, program, "batch", bad, "-o", results])
            names.append(program)
            helped = subprocess.run([program, "batch", "--help"], capture_output=True).stdout
            if b"--max-errors" in helped:
                bad_commands.append([*pin, program, "batch", bad, "-o", results, "--max-errors", "0"])
                names.append(program + " --max-errors 0")
        for where, stderr in (("a file", os.path.join(work, "errors.txt")), ("a terminal", "terminal")):
            bad_best = timed_in_turns(bad_commands, stderr=stderr)
            for n, name in enumerate(names):
                against = f"  ({bad_best[0][0] / bad_best[n][0]:.2f} x as fast as the first)" if n else ""
                print(f"200000 rows that fail, standard error {where}, {name}: {bad_best[n][0]:.3f} s{against}")
        big_index = os.path.join(work, "big.csv")
        write_index(big_index, cases * 10)
        for program in programs:
            small = peak_kib([program, "batch", index, "-o", results])
            big = peak_kib([program, "batch", big_index, "-o", results])
            print(f"peak memory of {program}: {small} KiB for {cases} cases, {big} KiB for {cases * 10} cases ({big / small:.2f} x)")


if __name__ == "__main__":
    main()
