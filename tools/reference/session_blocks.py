"""Writes the summary and sheet blocks of the end-to-end transcripts (tests/e2e/blocks).

Every line is laid out here from the sheet's layouts, column by column, and every value is
the independent reference derivation of orifice_reference.py formatted by its own Fw.d
rule, so the transcripts never come from the program's output.

Usage: session_blocks.py summary CASE | sheet CASE TAGNO SERIALNO FLUIDNAME P1
"""
import os, re, sys
HERE = os.path.dirname(os.path.abspath(__file__))
def sp(n): return " " * n
def vals(name):
    for line in open(os.path.join(HERE, '../../src/sizing/testdata/reference_sheet_values.txt'), encoding='utf-8'):
        if line.startswith(name + " "):
            return dict(re.findall(r'(\w+)="([^"]*)"', line))
    raise KeyError(name)
def fix(line):  # a raw blank may not end a transcript line
    if line.endswith(" "):
        line = line[:-1] + "<SP>"
    return line
def summary(v, values=None):
    v = dict(v, **(values or {}))
    L = ["<CRLF>",
         "<CRLF>" + sp(6) + "管内径（使用状態）" + sp(11) + "Dt" + sp(6) + v["Dt"] + sp(5) + "(mm)",
         "<CRLF>" + sp(6) + "絞り径（使用状態）" + sp(11) + "dt" + sp(6) + v["dt"] + sp(5) + "(mm)",
         "<CRLF>" + sp(6) + "絞り径（20 DEG-C）" + sp(11) + "d20" + sp(5) + v["d20"] + sp(5) + "(mm)",
         "<CRLF>" + sp(6) + "絞り直径比" + sp(19) + "BETA" + sp(7) + v["BETA"],
         "<CRLF>" + sp(6) + "レイノルズ数（最大流量時）" + sp(3) + "RED" + sp(1) + v["REDmax"],
         "<CRLF>" + sp(6) + sp(12) + "（平均流量時）" + sp(3) + "RED" + sp(1) + v["REDav"],
         "<CRLF>"]
    return "\n".join(fix(l) for l in L) + "\n"

import importlib.util
_spec = importlib.util.spec_from_file_location("ref", os.path.join(HERE, "orifice_reference.py"))
ref = importlib.util.module_from_spec(_spec); _spec.loader.exec_module(ref)
def F(text, w, d):  # an entered decimal value as Fw.d prints it
    return ref.format_fixed(ref.f32(text), w, d)
def A20(text):
    """The text as A20 prints it; a double-byte character cut at byte 20 leaves its lead
    byte, written as a <xHH> marker."""
    b = text.encode("cp932")[:20]
    try:
        shown = b.decode("cp932")
    except UnicodeDecodeError:
        shown = b[:-1].decode("cp932") + "<x%02X>" % b[-1]
    return shown + " " * (20 - len(b))
MATERIAL = {1: "SS41P(SS41 SGP STPG etc.)", 2: "SCPH2(SCPH2 SCPH21 MCB etc.)",
            3: "FC20(FC20 FCBM SC49 etc.)", 4: "SUS410(SUS410 SUS430 SUS630 SUS440A etc.)",
            5: "SUS310(SUS310S NAR-A NAR-B etc.)", 6: "SUS304(SUS304 SUS309 etc.)",
            7: "SUS316(SUS316 SUS317 SUS347 etc.)", 8: "HC(H-C etc.)", 9: "TITAN(Titan etc.)"}
TAPS = {1: "コ−ナ−タップ", 2: "Ｄ・Ｄ／２タップ", 3: "フランジタップ", 4: "縮　流タップ"}
NOTICE = ["ISO 5167-1  オリフィス計算", "液体・基準状態換算"]
def notice(i):
    t = NOTICE[i]
    return "*   " + t + " " * (35 - 4 - len(t.encode("cp932"))) + "*"
def sheet(name, tag, serial, fluid, P1, values=None, inputs=None):
    """The sheet after its first carriage-control prefix; ends with the page eject.

    `values` and `inputs` replace sheet texts and entered values of the case (for a case
    worked out by hand from a reference case, such as one whose results are NaN)."""
    v = dict(vals(name), **(values or {}))
    i = dict(ref.case_inputs(name), **(inputs or {}))
    itap, unit = int(i["ITAP"]), int(i["FlowUnit"])
    box = 18
    L = [sp(box) + "*" * 36,
         "<CRLF>" + sp(box) + "*" + sp(34) + "*",
         "<CRLF>" + sp(box) + "*   オリフィスの「絞り径」の計算   *",
         "<CRLF>" + sp(box) + "*   （液体）(基準換算)  Ver 4.61   *",
         "<CRLF>" + sp(box) + notice(0),
         "<CRLF>" + sp(box) + notice(1),
         "<CRLF>" + sp(box) + "*" + sp(34) + "*",
         "<CRLF>" + sp(box) + "*" * 36,
         "<CRLF><CRLF>" + sp(6) + "ＴＡＧ Ｎｏ：" + sp(16) + A20(tag),
         "<CRLF>" + sp(6) + "製　番：" + sp(21) + A20(serial),
         "<CRLF><CRLF>" + sp(6) + "*** 計算条件 ***",
         "<CRLF>",
         "<CRLF>" + sp(6) + "流体名：" + sp(21) + A20(fluid),
         "<CRLF>" + sp(6) + "配 管 の 材 質：" + sp(13) + MATERIAL[int(i["PipeMaterial"])],
         "<CRLF>" + sp(6) + "オリフィスタップ：" + sp(11) + TAPS[itap],
         "<CRLF>" + sp(6) + "オリフィス材質：" + sp(13) + MATERIAL[int(i["OrificeMaterial"])]]
    utext = {1: "(m3/h)", 2: "(Kl/h)"}[unit]
    qmax, qav = (i["Qnmax"], i["Qnav"]) if unit == 1 else (i["QnmaxKl"], i["QnavKl"])
    L += ["<CRLF>" + sp(6) + "最大流量" + sp(21) + "Qnmax  " + F(qmax, 9, 2) + sp(6) + utext,
          "<CRLF>" + sp(6) + "平均流量" + sp(21) + "Qnav   " + F(qav, 9, 2) + sp(6) + utext,
          "<CRLF>" + sp(6) + "流体の温度" + sp(19) + "T1" + sp(7) + F(i["T1"], 7, 2) + sp(6) + "(DEG-C)",
          "<CRLF>" + sp(6) + "流体の圧力" + sp(19) + "P1" + sp(6) + F(P1, 8, 2) + sp(6) + "(Kg/cm2-G)",
          "<CRLF>" + sp(6) + "流体の密度(使用状態)" + sp(9) + "GAMMA1" + sp(2) + F(i["GAMMA1"], 8, 2) + sp(6) + "(Kg/m3)",
          "<CRLF>" + sp(6) + "流体の密度(基準状態)" + sp(9) + "GAMMAn" + sp(2) + F(i["GAMMAn"], 8, 2) + sp(6) + "(Kg/m3)",
          "<CRLF>" + sp(6) + "流体の粘度" + sp(19) + "IITA" + sp(7) + F(i["IITA"], 7, 4) + sp(4) + "(cP)",
          "<CRLF>" + sp(6) + "差  圧" + sp(23) + "DP" + sp(5) + F(i["DP"], 9, 2) + sp(6) + "(mmH2O)",
          "<CRLF>" + sp(6) + "管内径" + sp(23) + "D20" + sp(5) + F(i["D20"], 8, 2) + sp(6) + "(mm)",
          "<CRLF><CRLF>" + sp(6) + "*** 計算結果 ***",
          "<CRLF><CRLF>" + sp(6) + "計算定数" + sp(33) + "0.012522",
          "<CRLF>" + sp(6) + "AB**2" + sp(24) + "AB2 " + sp(7) + v["AB2"],
          "<CRLF>" + sp(6) + "絞り直径比" + sp(19) + "BETA" + sp(7) + v["BETA"],
          "<CRLF>" + sp(6) + "絞り比(=m)" + sp(19) + "BETA**2" + sp(4) + v["BETA2"],
          "<CRLF>" + sp(6) + "流出係数（Ｃ）" + sp(15) + "C" + sp(10) + v["C"],
          "<CRLF>" + sp(6) + "近寄り速度係数（Ｅ）" + sp(9) + "E" + sp(10) + v["E"],
          "<CRLF>" + sp(6) + "流量係数" + sp(21) + "ALPHA" + sp(6) + v["ALPHA"],
          "<CRLF>" + sp(6) + "管内径（使用状態）" + sp(11) + "Dt" + sp(6) + v["Dt"] + sp(5) + "(mm)",
          "<CRLF>" + sp(6) + "絞り径（使用状態）" + sp(11) + "dt" + sp(6) + v["dt"] + sp(5) + "(mm)",
          "<CRLF>" + sp(6) + "絞り径（20 DEG-C）" + sp(11) + "d20" + sp(5) + v["d20"] + sp(5) + "(mm)"]
    if itap in (2, 4):
        L += ["<CRLF>" + sp(6) + "タップ位置（上流側）" + sp(9) + "XU" + sp(6) + v["XU"] + sp(5) + "(mm)",
              "<CRLF>" + sp(6) + sp(10) + "（下流側）" + sp(9) + "XD" + sp(6) + v["XD"] + sp(5) + "(mm)"]
    L += ["<CRLF>" + sp(6) + "圧力損失" + sp(21) + "PL" + sp(6) + v["PL"] + sp(5) + "(mmH2O)",
          "<CRLF>" + sp(6) + "レイノルズ数（最大流量時）" + sp(3) + "RED" + sp(1) + v["REDmax"],
          "<CRLF>" + sp(6) + sp(12) + "（平均流量時）" + sp(3) + "RED" + sp(1) + v["REDav"],
          "<CRLF><CRLF>" + sp(6) + "計算流量（計算値）" + sp(11) + "Qcal" + sp(4) + v["Qcal"] + sp(5) + utext,
          "<CRLF>" + sp(6) + "Qcal=0.012522*AB2*Dt*Dt",
          "<CRLF>" + sp(10) + "*SQRT(DP*GAMMA1)/GAMMAn",
          "<CRLF>",
          "<CRLF>" + sp(6) + "面積膨張係数（配管）" + sp(9) + "E1" + sp(9) + v["E1"],
          "<CRLF>" + sp(12) + sp(6) + "（オリフィス）" + sp(3) + "E2" + sp(9) + v["E2"],
          "<CRLF>",
          "<CRLF><FF><BS><SP><CR>"]
    return "\n".join(fix(l) for l in L) + "\n"


if __name__ == "__main__":
    if sys.argv[1] == "summary":
        print(summary(vals(sys.argv[2])), end="")
    else:
        print(sheet(*sys.argv[2:7]), end="")
