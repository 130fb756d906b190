#!/usr/bin/env python3
"""Every output of the file front ends for a fixed set of inputs, written into one folder, so
that two builds can be compared byte for byte (`diff -r`) before and after a change that must
not change a byte.

  tools/output_snapshot.py PROGRAM OUTDIR [--cases N] [--no-pdf]

The inputs, all generated from fixed seeds (the same files on every run):
  - the benchmark's generated index (N cases, default 100 000; bench/batch_bench.py);
  - varied case files: every unit of every column, codes and names of taps and materials,
    rated cases (q_max or dp solved), uncertainties, title-block columns, Japanese, quoted,
    over-long and control-character texts, bad cells of every kind, kl/h flows;
  - the same varied files in CP932, as JSON Lines, and as a JSON array.
Each is run to CSV (UTF-8 and CP932), JSON and JSONL results, the sheets in Shift-JIS and in
UTF-8, and (unless --no-pdf, or when pdftotext is missing) a PDF read back as text; standard
error and the exit status of every run are kept too. `orifice pdf` is run on a sheets file.
"""
import json
import os
import random
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "bench"))
import batch_bench  # noqa: E402  (the generated index)

FLOW_UNITS = [("m3/h", 1.0), ("kl/h", 1.0), ("m3/s", 1 / 3600), ("l/min", 1000 / 60)]
PRESSURE_UNITS = [("kgf/cm2", 1.0), ("kPa", 98.0665), ("MPa", 0.0980665), ("bar", 0.980665),
                  ("kg/cm2 G", 1.0)]
VISCOSITY_UNITS = [("cP", 1.0), ("mPa.s", 1.0), ("Pa.s", 0.001)]
LENGTH_UNITS = [("mm", 1.0), ("in", 1 / 25.4)]
DP_UNITS = [("mmH2O", 1.0), ("Pa", 9.80665), ("kPa", 0.00980665), ("bar", 0.0000980665),
            ("kgf/cm2", 0.0001)]
TEMPERATURE_UNITS = ["deg C", "degC", "°C", "C"]
TAP_NAMES = {1: ["1", "corner", "CORNER", "コ−ナ−タップ", "コーナータップ"],
             2: ["2", "d-d/2", "D and D/2", "Ｄ・Ｄ／２タップ"],
             3: ["3", "flange", "フランジタップ"],
             4: ["4", "vena-contracta", "縮　流　タップ", "縮　流タップ"]}
MATERIALS = ["SS41P", "SCPH2", "FC20", "SUS410", "SUS310", "SUS304", "SUS316", "HC", "TITAN"]
TEXTS = ["FT-101", "冷却水", "Brine, 20 %", 'say "hi"', "Aメタノール（工業用）", "ＦＩＣ－２０１",
         "a very long tag name that is cut", "純水・温水・冷水・蒸気ドレン", "tab\there", "",
         "ｶﾀｶﾅ", "line\nbreak", "ünïcode ☃", "〓 given", "x" * 25, "全角文字だけで二十バイトを超える"]
BAD_CELLS = ["2,500", "abc", "-5", "0", "1e39", "", "inf", "1.5D3", " ", "0x10"]


def value_text(rng, value):
    """A number as engineers' files write it: plain, with many digits, or with an exponent."""
    form = rng.random()
    if form < 0.6:
        return repr(round(value, rng.randint(0, 4)))
    if form < 0.85:
        return repr(value)
    return f"{value:.4e}"


def varied_rows(seed, rows):
    """The header and the rows of one varied file: its units chosen once, its cases at random."""
    rng = random.Random(seed)
    q_unit = rng.choice(FLOW_UNITS)
    q_avg_unit = rng.choice(FLOW_UNITS) if rng.random() < 0.3 else q_unit
    p_unit = rng.choice(PRESSURE_UNITS)
    v_unit = rng.choice(VISCOSITY_UNITS)
    d_unit = rng.choice(LENGTH_UNITS)
    bore_unit = rng.choice(LENGTH_UNITS)
    dp_unit = rng.choice(DP_UNITS)
    t_unit = rng.choice(TEMPERATURE_UNITS)
    header = ["tag", "serial", "fluid", "taps", f"q_max [{q_unit[0]}]", f"q_avg [{q_avg_unit[0]}]",
              "rho", "rho_ref", f"t [{t_unit}]", f"p [{p_unit[0]}]", f"viscosity [{v_unit[0]}]",
              "pipe_material", "plate_material", f"d_pipe [{d_unit[0]}]", f"dp [{dp_unit[0]}]",
              f"d20 [{bore_unit[0]}]", "u_d_pipe", "u_d20", "u_dp", "u_rho", "project", "document",
              "revision", "date", "prepared_by", "checked_by"]
    rng.shuffle(header)
    out = []
    for i in range(rows):
        taps = rng.randint(1, 4)
        d_pipe = rng.choice([27.2, 52.7, 77.9, 102.3, 151.0, 202.7, 254.5, 304.7, 600.0, 1200.0])
        q = rng.uniform(0.2, 3.5) * d_pipe * d_pipe / 100
        row = {
            "tag": rng.choice(TEXTS) if rng.random() < 0.3 else f"FT-{seed}{i:05d}",
            "serial": rng.choice(TEXTS) if rng.random() < 0.1 else f"J-{i % 97:03d}",
            "fluid": rng.choice(TEXTS) if rng.random() < 0.3 else "WATER",
            "taps": rng.choice(TAP_NAMES[taps]),
            "q_max": value_text(rng, q * q_unit[1]),
            "q_avg": value_text(rng, q * rng.uniform(0.3, 1.1) * q_avg_unit[1]),
            "rho": value_text(rng, rng.uniform(600, 1300)),
            "rho_ref": value_text(rng, rng.uniform(600, 1300)),
            "t": value_text(rng, rng.uniform(-40, 400)),
            "p": value_text(rng, rng.uniform(0.1, 50) * p_unit[1]),
            "viscosity": value_text(rng, rng.uniform(0.1, 60) * v_unit[1]),
            "pipe_material": rng.choice([str(rng.randint(1, 9)), rng.choice(MATERIALS).lower(),
                                         rng.choice(MATERIALS)]),
            "plate_material": rng.choice([str(rng.randint(1, 9)), rng.choice(MATERIALS)]),
            "d_pipe": value_text(rng, d_pipe * d_unit[1]),
            "dp": value_text(rng, rng.choice([500, 1000, 2500, 5000, 7350, 20000]) * dp_unit[1]),
            "d20": "", "u_d_pipe": "", "u_d20": "", "u_dp": "", "u_rho": "",
            "project": "", "document": "", "revision": "", "date": "", "prepared_by": "",
            "checked_by": "",
        }
        kind = rng.random()
        if kind < 0.2:  # a plate to rate: the flow or the differential pressure solved
            row["d20"] = value_text(rng, d_pipe * rng.uniform(0.1, 1.05) * bore_unit[1])
            row["q_max" if rng.random() < 0.5 else "dp"] = ""
            if rng.random() < 0.5:
                row["q_avg"] = ""
        if rng.random() < 0.25:
            for key in ("u_d_pipe", "u_d20", "u_dp", "u_rho"):
                if rng.random() < 0.6:
                    row[key] = value_text(rng, rng.uniform(0, 1.5))
        if rng.random() < 0.2:
            row["project"] = rng.choice(["Line 7", "第二工場", 'A, "B"'])
            row["document"] = f"DOC-{i}"
            row["revision"] = rng.choice(["A", "0", "改1"])
            row["date"] = rng.choice(["2026-01-02", "2024-02-29", "2025-02-29", "2026/01/02"])
            row["prepared_by"] = rng.choice(["T. Ito", "伊藤"])
            row["checked_by"] = "K. Sato"
        if rng.random() < 0.06:  # a bad cell somewhere
            key = rng.choice(["q_max", "q_avg", "rho", "t", "viscosity", "d_pipe", "dp", "taps",
                              "pipe_material", "u_dp", "d20"])
            row[key] = rng.choice(BAD_CELLS)
        out.append([row[name.split(" [")[0]] for name in header])
    return header, out


def csv_cell(text):
    if any(c in text for c in ',"\r\n'):
        return '"' + text.replace('"', '""') + '"'
    return text


def write_csv(path, header, rows, extra_lines=True):
    lines = [",".join(csv_cell(h) for h in header)]
    for i, row in enumerate(rows):
        lines.append(",".join(csv_cell(c) for c in row))
        if extra_lines and i % 101 == 7:
            lines.append("")  # an empty line, skipped
        if extra_lines and i % 211 == 5:
            lines.append("," * (len(header) - 1))  # a row of blank cells, skipped
        if extra_lines and i % 307 == 11:
            lines.append(",".join(["1"] * (len(header) - 2)))  # a row of too few cells
    if extra_lines:
        lines.append('x,"not closed')
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def write_cp932(source, path):
    with open(source, encoding="utf-8", newline="") as f:
        text = f.read()
    with open(path, "wb") as f:
        f.write(text.encode("cp932", errors="replace"))


def json_value(rng, text):
    """A cell as a JSON file might give it: a number where it is one, else the text."""
    if text == "":
        return None if rng.random() < 0.5 else ""
    try:
        number = float(text)
        if rng.random() < 0.7 and "e" not in text.lower() and text.strip() == text:
            return json.loads(text) if text.lstrip("-").replace(".", "", 1).isdigit() else text
        return text if number == number else text
    except ValueError:
        return text


def write_jsonl(path, header, rows, seed):
    rng = random.Random(seed)
    with open(path, "w", encoding="utf-8", newline="") as f:
        for row in rows:
            record = {}
            for name, text in zip(header, row):
                if text == "" and rng.random() < 0.3:
                    continue  # a missing key is a blank cell
                record[name] = json_value(rng, text)
            f.write(json.dumps(record, ensure_ascii=rng.random() < 0.5) + "\n")
        f.write('{"tag": "broken", \n')
        f.write("[1, 2]\n")


def write_json_array(path, header, rows, seed):
    rng = random.Random(seed)
    records = []
    for row in rows:
        records.append({name: json_value(rng, text) for name, text in zip(header, row)})
    with open(path, "w", encoding="utf-8") as f:
        json.dump(records, f, ensure_ascii=False, indent=1)


ROOT = None  # the snapshot's folder, taken out of messages so that two snapshots compare


def run(program, args, where, name):
    """Runs PROGRAM ARGS in `where`, keeping its standard output, standard error and exit
    status there under `name`."""
    process = subprocess.run([program, *args], cwd=where, capture_output=True)
    with open(os.path.join(where, name + ".stdout"), "wb") as f:
        f.write(process.stdout)
    with open(os.path.join(where, name + ".stderr"), "wb") as f:
        f.write(process.stderr.replace(ROOT.encode() + b"/", b""))
    with open(os.path.join(where, name + ".status"), "w") as f:
        f.write(f"{process.returncode}\n")


def pdf_text(pdf, text):
    if os.path.exists(pdf):
        subprocess.run(["pdftotext", "-layout", pdf, text], check=True)
        os.remove(pdf)


def main():
    args = sys.argv[1:]
    cases = 100000
    pdf = shutil.which("pdftotext") is not None
    if "--no-pdf" in args:
        args.remove("--no-pdf")
        pdf = False
    if "--cases" in args:
        at = args.index("--cases")
        cases = int(args[at + 1])
        del args[at:at + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    global ROOT
    program, outdir = os.path.abspath(args[0]), os.path.abspath(args[1])
    ROOT = outdir
    inputs = os.path.join(outdir, "inputs")
    os.makedirs(inputs, exist_ok=True)

    batch_bench.write_index(os.path.join(inputs, "index.csv"), cases)
    names = ["index.csv"]
    for seed in range(1, 6):
        header, rows = varied_rows(seed, 3000)
        base = f"varied{seed}"
        write_csv(os.path.join(inputs, base + ".csv"), header, rows)
        write_cp932(os.path.join(inputs, base + ".csv"), os.path.join(inputs, base + "-cp932.csv"))
        write_jsonl(os.path.join(inputs, base + ".jsonl"), header, rows, seed)
        names += [base + ".csv", base + "-cp932.csv", base + ".jsonl"]
        if seed == 1:
            write_json_array(os.path.join(inputs, base + ".json"), header, rows[:500], seed)
            names.append(base + ".json")

    for name in names:
        base = os.path.splitext(name)[0]
        where = os.path.join(outdir, name.replace(".", "_"))
        os.makedirs(where, exist_ok=True)
        case_file = os.path.join(inputs, name)
        run(program, ["batch", case_file, "-o", "results.csv", "--sheets", "sheets.prn"],
            where, "csv")
        run(program, ["batch", case_file, "--csv-encoding", "cp932", "--sheets", "sheets-utf8.txt",
                      "--sheets-encoding", "utf-8"], where, "cp932")
        run(program, ["batch", case_file, "-o", "results.jsonl"], where, "jsonl")
        if name == "index.csv" or name.endswith(".json") or base == "varied2":
            run(program, ["batch", case_file, "-o", "results.json"], where, "json")
        if pdf and name != "index.csv":
            run(program, ["batch", case_file, "-o", "pdf-results.csv", "--pdf", "sheets.pdf",
                          "--date", "2026-12-01", "--project", "Snapshot"], where, "pdf")
            pdf_text(os.path.join(where, "sheets.pdf"), os.path.join(where, "sheets-pdf.txt"))
            if base == "varied1":
                run(program, ["pdf", "sheets.prn", "-o", "printer.pdf"], where, "printer-pdf")
                pdf_text(os.path.join(where, "printer.pdf"), os.path.join(where, "printer-pdf.txt"))
    run(program, ["batch", "--template"], outdir, "template")
    print(f"{outdir}: {len(names)} case files")


if __name__ == "__main__":
    main()
