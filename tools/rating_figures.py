#!/usr/bin/env python3
"""The figures docs/rating-and-iso5167-2.md states, measured with the program itself:

  1. the calculator's pressure loss PL against the ISO 5167-2:2003 one (PL_2003) on sized
     water cases, by diameter ratio: (PL / PL_2003 - 1) x 100, mean and range over pipes of
     50 to 600 mm and the three tap types of the 2003 equation;
  2. how closely a rating gives the sizing back: random cases (drawn as the rating's property
     test draws them, without regard to the ranges) sized, then their bore rated with the
     maximum flow left blank and the same average flow; the rated flow against the flow sized
     for where they differ by more than 1e-5, and why (the sizing's fixed passes unsettled,
     below the equation's Reynolds range, a rated flow on a step of REDav); and the
     calculator's re-sizing of the rated flow (d20_resized) against the bore given.

  tools/rating_figures.py PROGRAM [--cases N] [--seed S]
"""
import argparse
import csv
import io
import math
import random
import subprocess

HEADER = ("tag,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,plate_material,d_pipe,"
          "dp,d20\n")


def batch(program, rows):
    out = subprocess.run([program, "batch", "-"], input=(HEADER + "".join(rows)).encode(),
                         capture_output=True, check=False).stdout.decode("utf-8-sig")
    return list(csv.DictReader(io.StringIO(out)))


def flow_for(beta, d_pipe, dp, rho):
    """The flow a bore of diameter ratio `beta` passes, roughly: C 0.6."""
    return 0.012522 * 0.6 * beta * beta / math.sqrt(1 - beta ** 4) * d_pipe ** 2 * math.sqrt(dp * rho) / 1000


def pressure_loss(program):
    rows = []
    for beta in (0.45, 0.6, 0.75, 0.8):
        for taps in (1, 2, 3):
            for d_pipe in (52.7, 77.9, 102.3, 154.1, 202.7, 254.5, 304.7, 600.0):
                for dp in (1000, 2500, 5000):
                    q = flow_for(beta, d_pipe, dp, 992.2)
                    rows.append(f"B{beta},{taps},{q:.6g},{0.75 * q:.6g},992.2,1000,40,3,0.656,1,6,"
                                f"{d_pipe},{dp},\n")
    # Two more passes put each case on its diameter ratio: the flow scaled by the ratio of
    # beta^2 / sqrt(1 - beta^4) wanted to that got.
    for _ in range(2):
        results = batch(program, rows)
        refined = []
        for row, r in zip(rows, results):
            cells = row.split(",")
            target, got = float(cells[0][1:]), float(r["BETA"])
            factor = (target ** 2 / math.sqrt(1 - target ** 4)) / (got ** 2 / math.sqrt(1 - got ** 4))
            cells[2] = f"{float(cells[2]) * factor:.7g}"
            cells[3] = f"{float(cells[3]) * factor:.7g}"
            refined.append(",".join(cells))
        rows = refined
    by_beta = {}
    for r in batch(program, rows):
        if r["status"] != "ok" or not r["PL_2003"]:
            continue
        beta = float(r["tag"][1:])
        by_beta.setdefault(beta, []).append(
            (float(r["BETA"]), (float(r["PL"]) / float(r["PL_2003"]) - 1) * 100))
    print("pressure loss, PL against PL_2003 (water at 40 deg C, taps 1 to 3, D 52.7 to 600 mm, "
          "DP 1000 to 5000 mmH2O):")
    for beta, cases in sorted(by_beta.items()):
        betas = [b for b, _ in cases]
        d = [x for _, x in cases]
        print(f"  beta {min(betas):.4f} to {max(betas):.4f}: mean {sum(d) / len(d):+.2f} %, "
              f"from {min(d):+.2f} to {max(d):+.2f} % ({len(d)} cases)")


def ratings(program, cases, seed):
    rng = random.Random(seed)
    sized_rows = []
    for i in range(cases):
        taps = rng.randint(1, 4)
        d_pipe = math.exp(rng.uniform(math.log(25), math.log(1200)))
        t = rng.uniform(-50, 400)
        rho = rng.uniform(500, 1500)
        rho_ref = rho * rng.uniform(0.9, 1.1)
        mu = math.exp(rng.uniform(math.log(0.1), math.log(100)))
        dp = math.exp(rng.uniform(math.log(100), math.log(20000)))
        beta = rng.uniform(0.1, 0.8)
        q = flow_for(beta, d_pipe, dp, rho) * 1000 / rho_ref
        q_avg = q * rng.uniform(0.5, 1)
        sized_rows.append(f"R{i},{taps},{q:.7g},{q_avg:.7g},{rho:.6g},{rho_ref:.6g},{t:.5g},3,{mu:.5g},"
                          f"{rng.randint(1, 9)},{rng.randint(1, 9)},{d_pipe:.6g},{dp:.6g},\n")
    sized = batch(program, sized_rows)
    rated_rows = []
    for row, result in zip(sized_rows, sized):
        if result["status"] != "ok" or not result["d20"] or not result["BETA"]:
            continue
        cells = row.rstrip("\n").split(",")
        cells[2] = ""  # q_max: solved, at the average flow of the sizing
        cells[-1] = result["d20"]
        rated_rows.append(",".join(cells) + "\n")
    by_tag = {r["tag"]: r for r in sized}
    rated = batch(program, rated_rows)
    tested, off = 0, []
    for r in rated:
        if r["status"] != "ok":
            continue
        s = by_tag[r["tag"]]
        tested += 1
        relative = abs(float(r["q_max"]) / float(s["q_max"]) - 1)
        if relative <= 1e-5:
            continue
        # Why: the sizing's fixed passes have not settled (ALPHA x BETA2 off AB2), the rated
        # flow sits on a step of REDav, and whether the case is below the Reynolds range.
        residual = abs(float(s["ALPHA"]) * float(s["BETA2"]) / float(s["AB2"]) - 1)
        # (The residual tells only for taps 1 to 3: the vena contracta method's ALPHA is that
        # of the pass before, so its stored ALPHA x BETA2 says nothing of the last pass.)
        off.append((relative, s["taps"], residual > 1e-6 and s["taps"] != "4",
                    "reynolds_step" in r["warnings"],
                    "W5:" in s["warnings"] or "V3:" in s["warnings"], float(s["BETA"]),
                    float(s["REDav"])))
    print(f"ratings: {tested} rated of {cases} sized; the rated flow off the flow sized for by "
          f"more than 1e-5 in {len(off)}" + (f", up to {max(o[0] for o in off):.1e}:" if off else ""))
    groups = {}
    for relative, taps, unsettled, step, below, beta, reynolds in off:
        key = ("taps 4" if taps == "4" else "taps 1 to 3",
               "" if taps == "4" else "sizing unsettled" if unsettled else "sizing settled",
               "at a Reynolds step" if step else "",
               "below the Reynolds range" if below else "in the Reynolds range")
        groups.setdefault(key, []).append((relative, beta, reynolds))
    for key, values in sorted(groups.items()):
        print(f"  {len(values):4d}  {', '.join(k for k in key if k)}: up to "
              f"{max(v[0] for v in values):.1e}, BETA {min(v[1] for v in values):.3f} to "
              f"{max(v[1] for v in values):.3f}, REDav {min(v[2] for v in values):.0f} to "
              f"{max(v[2] for v in values):.0f}")
    resized = [abs(float(r["d20_resized"]) / float(r["d20_given"]) - 1) for r in rated
               if r["status"] == "ok" and r["d20_resized"]]
    print(f"re-sizing: d20_resized off d20_given by more than 1e-5 in "
          f"{sum(x > 1e-5 for x in resized)} of {len(resized)}, up to {max(resized):.1e}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("program")
    parser.add_argument("--cases", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=20030401)
    args = parser.parse_args()
    pressure_loss(args.program)
    ratings(args.program, args.cases, args.seed)


if __name__ == "__main__":
    main()
