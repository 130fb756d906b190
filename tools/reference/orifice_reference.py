#!/usr/bin/env python3
"""Reference derivation of the orifice sizing results, bit for bit.

This script recomputes CalculateCase and CompleteSheetValues step by step, with every
rounding of the program made explicit, so that the C++ results can be checked against
values that were not produced by the C++ code.

Arithmetic model (what the program does on x86 with long double):
  * every +, -, *, /, sqrt, ln and exp of a formula is one operation on 64-bit-significand
    binary values, rounded to nearest (ties to even).  mpmath with mp.prec = 64 does exactly
    that for each operation; the exponent range is unbounded, which is harmless here.
  * a value written to a real field of the case is rounded to float (24-bit significand,
    ties to even); later steps read the rounded value.  `stf` does this exactly, on the
    rational value, and refuses results outside the normal float range.
  * decimal inputs and constants become the float nearest to their decimal text (Fraction of
    the text, rounded once: no detour through double).  354, 1, 2, 10, 20 and 10^6 are exact.

Rulings for points the calculation leaves unmarked:
  * beta^2.1 = exp(2.1f * ln BETA) and R^0.75 = exp(0.75f * ln R) are unrounded terms;
  * in the area expansion factors t = T1 - 20 is one extended intermediate;
  * every intermediate not named as stored stays extended;
  * the Reynolds number is stored, then replaced by 10 * trunc(stored / 10) worked out in
    extended arithmetic and stored again;
  * the vena contracta tap ratio above BETA 0.85 extends the line through the last two rows.
  * for vena contracta taps, C = 0.6 means the float nearest 0.6.

Hand checks.  For one case of each tap type the formulas were transcribed a second time,
straight from their written form, into plain double arithmetic (no stored roundings, no
code shared with this script) and compared with `--trace`; single roundings were checked
with exact fractions:
  * corner_water40 (tap type 1).  Step 1: SS41P at 40 deg C is row 3 (20 < T <= 40),
    11.1e-6 = 0x373A3A23.  Step 3: the exact (20 * alpha + 1) * 102.3f is 102.3227137,
    nowhere near a tie, so Dt = 102.322716 (0x42CCA53B).  Step 5: 50 * 1000 * 354 /
    (Dt * 0.656f) = 263692.244, stored 263692.25, then 10 * trunc(26369.225) = 263690;
    REDav 197769.19 -> 197760.  Double transcription of the five passes: BETA 0.60903321,
    C 0.60626065, E 1.0768154, ALPHA 0.65283084, d20 62.296375, PL 1525.2821; the script's
    floats: 0.609033167, 0.606260657, 1.07681537, 0.65283078, 62.2963753, 1525.28223
    (within one float step).  E1 = 1.000444 (2 * 20 * 11.1e-6), E2 = 1.000692 (SUS304 at 40
    is row 4, 17.3e-6).  Qcal = 50 exactly.
  * dd2_water80 (tap type 2).  SCPH2 at exactly 80 takes row 5 (60 < T <= 80, 12.81e-6):
    the bound belongs to the lower row and the jump to 13.14e-6 is not taken.  L2 = 0.47f,
    K = 0.039f.  Double: BETA 0.6329258, C 0.60972842, ALPHA 0.66545699; script 0.632925808,
    0.609728396, 0.665456951.  XU = 77.9f (0x429BCCCD) and XD = 38.95 (0x421BCCCD, the same
    significand: halving is exact), from D20, not from Dt = 77.9599.
  * flange_above_limit (tap type 3).  Dt = 58.6206512 > 58.62f (= 58.6199989), so L1 = L2 =
    float(25.4f / Dt) = 0.433294386 and K = float(0.09f * L1) = 0.0389964953 (0x3D1FBACA),
    checked with exact fractions.  Double: BETA 0.510664, C 0.60897972, E 1.0358413;
    script 0.510663986, 0.608979702, 1.03584123.  In flange_at_limit, T1 = 20 makes the
    factor exactly 1, Dt = 58.62f equals the limit and K = 0.039f.
  * vena_water40 (tap type 4).  Double transcription of the ten passes of the written-out
    ALPHA equation: BETA 0.60775791, ALPHA 0.65557348, E = 1/sqrt(1 - m^2) = 1.076099;
    script 0.607757866, 0.655573428, 1.07609892.  BETA lies between rows 11 (0.60) and 12
    (0.65): 0.55 - 0.05 / 0.05 * (0.607757866 - 0.60) = 0.5422421; the script's 0.542242169
    differs only by the float table values; XD = 102.3 * 0.5422422 = 55.47137.  C = 0.6f.
  * --selfcheck verifies on every case that Qcal = Qnmax to float precision and that
    ALPHA * BETA2 reproduces AB2.

Sheet values: Fw.d of the exact decimal expansion of the float, rounded half up at the
d-th decimal but keeping at most 7 significant digits; no 0 before the point; no minus for
a value that rounds to zero; w asterisks when too wide.  Worked with Fractions only.

Usage:
  orifice_reference.py --cases          reference_cases.txt to standard output
  orifice_reference.py --sheet [NAME]   sheet texts of every case (or of NAME)
  orifice_reference.py --trace NAME     every intermediate of one case
  orifice_reference.py --selfcheck      checks of the rounding helpers, the tables, the sheet
                                        formatting and how close any stored value comes
                                        to a float rounding midpoint
"""

import sys
from fractions import Fraction

import mpmath
from mpmath import mpf

mpmath.mp.prec = 64  # x87 extended significand; mpmath rounds every operation to nearest

# ---------------------------------------------------------------------------------------
# Rounding helpers


def to_fraction(x):
    """Exact rational value of an mpf (or int / Fraction)."""
    if isinstance(x, Fraction):
        return x
    if isinstance(x, int):
        return Fraction(x)
    sign, man, exp, _ = mpf(x)._mpf_
    assert man or exp == 0, "not a finite number"
    value = Fraction(int(man)) * (Fraction(2) ** exp)
    return -value if sign else value


def round_to_float(q):
    """Fraction -> Fraction nearest with a 24-bit significand, ties to even.

    Raises for results outside the normal float range: no subnormals or infinities are
    expected in these cases, and a silent one would hide a modelling error."""
    if q == 0:
        return Fraction(0)
    sign = -1 if q < 0 else 1
    a = abs(q)
    # e = floor(log2(a)), found from the bit lengths and corrected by one if needed.
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    elif Fraction(2) ** (e + 1) <= a:
        e += 1
    scaled = a / (Fraction(2) ** (e - 23))  # in [2^23, 2^24)
    n = scaled.numerator // scaled.denominator
    rest = scaled - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    result = Fraction(n) * Fraction(2) ** (e - 23)
    if not (Fraction(2) ** -126 <= result < Fraction(2) ** 128):
        raise OverflowError("value %s outside the normal float range" % float(q))
    return sign * result


def fraction_to_mpf(q):
    """Exact mpf of a Fraction with a short binary expansion (a float value)."""
    num, den = q.numerator, q.denominator
    k = den.bit_length() - 1
    assert den == 1 << k, "not a binary fraction"
    return mpmath.ldexp(mpf(num), -k)


# Smallest distance, in float steps, between a value about to be stored and the midpoint
# where its float rounding would flip; --selfcheck reports it.  A margin far above 2^-40
# (one extended step) means a libm that differs from mpmath in the last extended bit of
# exp or ln cannot change any stored result.
_margin = [Fraction(1)]


def stf(x):
    """Store into a float field: the float nearest to x, returned as an mpf."""
    q = to_fraction(x)
    r = round_to_float(q)
    if q != r:
        a = abs(q)
        e = a.numerator.bit_length() - a.denominator.bit_length()
        if Fraction(2) ** e > a:
            e -= 1
        step = Fraction(2) ** (e - 23)  # float step in q's binade; the midpoint is step/2 off r
        _margin[0] = min(_margin[0], (step / 2 - abs(q - r)) / step)
    return fraction_to_mpf(r)


def f32(text):
    """The float nearest to the decimal text (inputs and single-precision constants)."""
    return fraction_to_mpf(round_to_float(Fraction(text)))


def float_bits(x):
    """IEEE single bit pattern of a float value held as an mpf."""
    q = to_fraction(x)
    assert round_to_float(q) == q, "not a float value"
    if q == 0:
        return 0x80000000 if mpf(x) < 0 else 0
    sign = 0x80000000 if q < 0 else 0
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    elif Fraction(2) ** (e + 1) <= a:
        e += 1
    mant = a / Fraction(2) ** (e - 23)
    assert mant.denominator == 1
    return sign | ((e + 127) << 23) | (mant.numerator - (1 << 23))


def trunc(x):
    """Truncation toward zero of an extended value (exact)."""
    return mpf(int(x))


# Single-precision constants of the equations.
FLOW_CONSTANT = f32("0.012522")

# ---------------------------------------------------------------------------------------
# Thermal expansion tables: (upper bound or None, alpha), bounds belong to the lower row.


def _table(bounds, alphas):
    rows = [(f32(b), f32(a)) for b, a in zip(bounds, alphas)]
    rows.append((None, f32(alphas[len(bounds)])))
    return rows


_STEEL_BOUNDS = [str(b) for b in range(0, 321, 20)]  # 0, 20, ..., 320: 17 bounds
EXPANSION_TABLES = {
    1: _table(_STEEL_BOUNDS + ["340", "400", "500"],
              ["10.8e-6", "10.96e-6", "11.1e-6", "11.23e-6", "11.36e-6", "11.5e-6",
               "11.63e-6", "11.77e-6", "11.91e-6", "12.08e-6", "12.25e-6", "12.4e-6",
               "12.56e-6", "12.7e-6", "12.85e-6", "12.99e-6", "13.13e-6", "13.28e-6",
               "13.9e-6", "14.3e-6", "14.7e-6"]),
    2: _table(_STEEL_BOUNDS,
              ["12.4e-6", "12.49e-6", "12.6e-6", "12.71e-6", "12.81e-6", "13.14e-6",
               "13.24e-6", "13.35e-6", "13.43e-6", "13.5e-6", "13.57e-6", "13.68e-6",
               "13.79e-6", "13.9e-6", "13.97e-6", "14.04e-6", "14.12e-6", "14.19e-6"]),
    3: _table(_STEEL_BOUNDS,
              ["9.8e-6", "9.9e-6", "10.01e-6", "10.12e-6", "10.23e-6", "10.34e-6",
               "10.44e-6", "10.55e-6", "10.66e-6", "10.77e-6", "10.87e-6", "10.98e-6",
               "11.09e-6", "11.2e-6", "11.35e-6", "11.49e-6", "11.64e-6", "11.78e-6"]),
    4: _table(_STEEL_BOUNDS,
              ["9.55e-6", "9.62e-6", "9.69e-6", "9.76e-6", "9.84e-6", "9.91e-6",
               "9.98e-6", "10.05e-6", "10.16e-6", "10.27e-6", "10.38e-6", "10.48e-6",
               "10.59e-6", "10.7e-6", "10.81e-6", "10.92e-6", "11.02e-6", "11.32e-6"]),
    5: _table(_STEEL_BOUNDS,
              ["13.55e-6", "13.62e-6", "13.69e-6", "13.76e-6", "13.83e-6", "13.91e-6",
               "13.98e-6", "14.05e-6", "14.19e-6", "14.34e-6", "14.48e-6", "14.56e-6",
               "14.63e-6", "14.7e-6", "14.85e-6", "14.99e-6", "15.14e-6", "15.28e-6"]),
    6: _table(["-73", "-17.8", "21", "100", "316", "538"],
              ["13.3e-6", "14.8e-6", "15.7e-6", "17.3e-6", "17.8e-6", "18.4e-6",
               "18.9e-6"]),
    7: _table(["0", "100", "315", "538", "650"],
              ["15.8e-6", "16.0e-6", "16.2e-6", "17.5e-6", "18.5e-6", "20.0e-6"]),
    8: _table(["100", "315", "427", "538"],
              ["11.3e-6", "12.7e-6", "13.1e-6", "13.4e-6", "14.0e-6"]),
    9: _table([], ["8.4e-6"]),
}
assert [len(EXPANSION_TABLES[k]) for k in range(1, 10)] == [21, 18, 18, 18, 18, 7, 6, 5, 1]


def expansion_coefficient(material, t):
    """Mean expansion coefficient of a material class at temperature t (both exact)."""
    for bound, alpha in EXPANSION_TABLES[material]:
        if bound is None or bound >= t:
            return alpha
    raise AssertionError("unreachable: the last row has no bound")


# ---------------------------------------------------------------------------------------
# Vena contracta tap table

TAP_TABLE = [(f32(x), f32(y)) for x, y in [
    ("0.10", "0.84"), ("0.15", "0.82"), ("0.20", "0.80"), ("0.25", "0.78"),
    ("0.30", "0.76"), ("0.35", "0.73"), ("0.40", "0.70"), ("0.45", "0.67"),
    ("0.50", "0.63"), ("0.55", "0.59"), ("0.60", "0.55"), ("0.65", "0.50"),
    ("0.70", "0.45"), ("0.75", "0.40"), ("0.80", "0.34"), ("0.85", "0.28")]]


def tap_ratio(beta, tr=None):
    """Downstream tap distance over pipe diameter at `beta` (a float value)."""
    i = len(TAP_TABLE) - 1  # above the last entry: the line through the last two rows
    for k in range(1, len(TAP_TABLE)):
        if TAP_TABLE[k][0] >= beta:
            i = k
            break
    (x0, y0), (x1, y1) = TAP_TABLE[i - 1], TAP_TABLE[i]
    dy = y0 - y1
    dx = x1 - x0
    slope = dy / dx
    offset = beta - x0
    ratio = stf(y0 - slope * offset)
    if tr:
        tr("tap row i (1-based)", i + 1)
        tr("y(i-1) - y(i)", dy)
        tr("x(i) - x(i-1)", dx)
        tr("slope", slope)
        tr("BETA - x(i-1)", offset)
    return ratio


# ---------------------------------------------------------------------------------------
# The calculation


INPUT_KEYS = ["ITAP", "FlowUnit", "Qnmax", "Qnav", "QnmaxKl", "QnavKl", "GAMMA1", "GAMMAn",
              "T1", "IITA", "PipeMaterial", "OrificeMaterial", "D20", "DP"]
INT_KEYS = {"ITAP", "FlowUnit", "PipeMaterial", "OrificeMaterial"}
OUTPUT_KEYS = ["PipeExpansionCoeff", "OrificeExpansionCoeff", "Qnmax", "Qnav", "Dt", "AB2",
               "REDmax", "REDav", "BETA", "BETA2", "C", "E", "ALPHA", "dt", "d20",
               "XDRatio", "XU", "XD", "PL", "E1", "E2", "Qcal"]


class Tracer:
    """Collects the named intermediates of one calculation for --trace."""

    def __init__(self, enabled):
        self.enabled = enabled
        self.lines = []

    def __call__(self, name, value, stored=False):
        if not self.enabled:
            return
        if isinstance(value, int):
            self.lines.append("  %-28s %d" % (name, value))
            return
        text = mpmath.nstr(value, 21, min_fixed=-30, max_fixed=30)
        if stored:
            self.lines.append("  %-28s %-28s float 0x%08X" % (name, text, float_bits(value)))
        else:
            self.lines.append("  %-28s %-28s extended" % (name, text))

    def section(self, title):
        if self.enabled:
            self.lines.append(title)


def discharge_coefficient(c, tr):
    """Tap types 1 to 3: BETA, BETA2, C, E, ALPHA from Dt, AB2 and REDav."""
    itap = c["ITAP"]
    dt_ = c["Dt"]
    if itap == 1:
        l2, k = mpf(0), mpf(0)
    elif itap == 2:
        l2, k = f32("0.47"), f32("0.039")
    else:
        l1 = stf(f32("25.4") / dt_)
        l2 = l1
        if dt_ > f32("58.62"):
            k = stf(f32("0.09") * l1)
        else:
            k = f32("0.039")
        tr("L1 = L2 = 25.4/Dt", l1, True)
        tr("Dt > 58.62", int(dt_ > f32("58.62")))
    tr("L2", l2, True)
    tr("K", k, True)
    c["C"] = f32("0.5929")
    r = stf(mpf(10) ** 6 / c["REDav"])
    a2 = stf(c["AB2"] * c["AB2"])
    tr("R = 1e6/REDav", r, True)
    tr("A2 = AB2*AB2", a2, True)
    for npass in range(1, 6):
        tr.section(" pass %d (C in = 0x%08X)" % (npass, float_bits(c["C"])))
        cc = c["C"] * c["C"]
        root = mpmath.sqrt(cc + a2)
        m = c["AB2"] / root
        c["BETA2"] = stf(m)
        sm = mpmath.sqrt(m)
        c["BETA"] = stf(sm)
        tr("C*C", cc)
        tr("sqrt(C*C + A2)", root)
        tr("m", m)
        tr("BETA2", c["BETA2"], True)
        tr("sqrt(m)", sm)
        tr("BETA", c["BETA"], True)
        b3 = stf(sm * c["BETA2"])
        b4 = c["BETA"] * b3
        b8 = stf(b4 * b4)
        b25 = stf(c["BETA2"] * mpmath.sqrt(c["BETA"]))
        b21 = mpmath.exp(f32("2.1") * mpmath.log(c["BETA"]))
        r75 = mpmath.exp(f32("0.75") * mpmath.log(r))
        t = stf(1 - b4)
        tr("beta^3", b3, True)
        tr("beta^4", b4)
        tr("beta^8", b8, True)
        tr("beta^2.5", b25, True)
        tr("beta^2.1", b21)
        tr("R^0.75", r75)
        tr("T = 1 - beta^4", t, True)
        term1 = k * b4 / t
        term2 = f32("0.0029") * b25 * r75
        term3 = f32("0.0337") * l2 * b3
        term4 = f32("0.0312") * b21
        term5 = f32("0.184") * b8
        s = term1 + term2
        s = s - term3
        s = s + term4
        s = s - term5
        s = s + f32("0.5959")
        tr("K*b4/T", term1)
        tr("0.0029*b25*R75", term2)
        tr("0.0337*L2*b3", term3)
        tr("0.0312*b21", term4)
        tr("0.184*b8", term5)
        tr("sum", s)
        c["C"] = stf(s)
        c["E"] = stf(1 / mpmath.sqrt(t))
        c["ALPHA"] = stf(c["C"] * c["E"])
        tr("C", c["C"], True)
        tr("E", c["E"], True)
        tr("ALPHA", c["ALPHA"], True)


def vena_contracta_coefficient(c, tr):
    """Tap type 4: BETA, BETA2, ALPHA from REDav, Dt and AB2."""
    ab2 = c["AB2"]
    sq = ab2 * ab2
    m = mpmath.sqrt(sq / (sq + f32("0.36")))
    c["BETA2"] = stf(m)
    c["BETA"] = stf(mpmath.sqrt(m))
    tr("m start", m)
    tr("BETA2", c["BETA2"], True)
    tr("BETA", c["BETA"], True)
    lam = stf(mpmath.sqrt(mpf(10) ** 6 / c["REDav"]))
    d1 = stf(c["Dt"] * f32("0.254"))
    d2 = stf(c["Dt"] * c["Dt"])
    tr("lambda", lam, True)
    tr("D1", d1, True)
    tr("D2", d2, True)
    for npass in range(1, 11):
        tr.section(" pass %d" % npass)
        beta, m = c["BETA"], c["BETA2"]
        m2 = m * m
        m6 = m2 * m2 * m2
        m8 = stf(m2 * m6)
        k0 = stf(((f32("0.3871") / (d2 * m + d1) + m8 * f32("1.25")) + m2) * f32("0.4252")
                 + f32("0.5922"))
        b = stf((((c["Dt"] * m8 * f32("0.07874") + beta) + m2 * f32("1.75")) + m6 * 10)
                * f32("0.002325") + f32("0.00025"))
        alpha = lam * b + k0
        c["ALPHA"] = stf(alpha)
        m = ab2 / alpha
        c["BETA2"] = stf(m)
        c["BETA"] = stf(mpmath.sqrt(m))
        tr("m^2", m2)
        tr("m^6", m6)
        tr("m^8", m8, True)
        tr("K0", k0, True)
        tr("b", b, True)
        tr("alpha", alpha)
        tr("ALPHA", c["ALPHA"], True)
        tr("m", m)
        tr("BETA2", c["BETA2"], True)
        tr("BETA", c["BETA"], True)


def calculate_case(inputs, tr):
    """CalculateCase then CompleteSheetValues on a case that starts all zero."""
    c = {k: mpf(0) for k in OUTPUT_KEYS}
    for key in INPUT_KEYS:
        c[key] = int(inputs[key]) if key in INT_KEYS else f32(inputs[key])
    tr.section("CalculateCase")
    c["PipeExpansionCoeff"] = expansion_coefficient(c["PipeMaterial"], c["T1"])
    tr("PipeExpansionCoeff", c["PipeExpansionCoeff"], True)
    if c["FlowUnit"] == 2:
        c["Qnmax"], c["Qnav"] = c["QnmaxKl"], c["QnavKl"]
    tr("Qnmax", c["Qnmax"], True)
    tr("Qnav", c["Qnav"], True)
    t1m20 = c["T1"] - 20
    c["Dt"] = stf((t1m20 * c["PipeExpansionCoeff"] + 1) * c["D20"])
    tr("T1 - 20", t1m20)
    tr("Dt", c["Dt"], True)
    num = c["Qnmax"] * c["GAMMAn"]
    den = mpmath.sqrt(c["GAMMA1"] * c["DP"]) * c["Dt"] * c["Dt"] * FLOW_CONSTANT
    c["AB2"] = stf(num / den)
    tr("Qnmax*GAMMAn", num)
    tr("sqrt(G1*DP)*Dt*Dt*0.012522", den)
    tr("AB2", c["AB2"], True)
    for field, flow in (("REDmax", "Qnmax"), ("REDav", "Qnav")):
        raw = stf((c[flow] * c["GAMMAn"] * 354) / (c["Dt"] * c["IITA"]))
        c[field] = stf(10 * trunc(raw / 10))
        tr(field + " before trunc", raw, True)
        tr(field, c[field], True)
    if c["ITAP"] == 4:
        tr.section("VenaContractaCoefficient")
        vena_contracta_coefficient(c, tr)
    else:
        tr.section("DischargeCoefficient")
        discharge_coefficient(c, tr)
    tr.section("after the coefficient")
    c["OrificeExpansionCoeff"] = expansion_coefficient(c["OrificeMaterial"], c["T1"])
    tr("OrificeExpansionCoeff", c["OrificeExpansionCoeff"], True)
    c["dt"] = stf(c["Dt"] * c["BETA"])
    factor = t1m20 * c["OrificeExpansionCoeff"] + 1
    c["d20"] = stf(c["dt"] / factor)
    tr("dt", c["dt"], True)
    tr("(T1-20)*OEC + 1", factor)
    tr("d20", c["d20"], True)
    if c["ITAP"] == 4:
        c["XDRatio"] = tap_ratio(c["BETA"], tr)
        c["XU"] = c["D20"]
        c["XD"] = stf(c["D20"] * c["XDRatio"])
        tr("XDRatio", c["XDRatio"], True)
    elif c["ITAP"] == 2:
        c["XU"] = c["D20"]
        c["XD"] = stf(c["D20"] * f32("0.5"))
    tr("XU", c["XU"], True)
    tr("XD", c["XD"], True)
    c["PL"] = stf(((1 - c["AB2"]) * c["DP"]) / (c["AB2"] + 1))
    tr("PL", c["PL"], True)
    t = c["T1"] - 20
    c["E1"] = stf(t * c["PipeExpansionCoeff"] * 2 + 1)
    c["E2"] = stf(t * c["OrificeExpansionCoeff"] * 2 + 1)
    tr("E1", c["E1"], True)
    tr("E2", c["E2"], True)
    tr.section("CompleteSheetValues")
    if c["ITAP"] == 4:
        c["C"] = f32("0.6")
        # BETA2 of 1 or more has no real E: the program computes on to NaN.
        one_minus = 1 - c["BETA2"] * c["BETA2"]
        c["E"] = stf(1 / mpmath.sqrt(one_minus)) if one_minus > 0 else mpf("nan")
        tr("C", c["C"], True)
        tr("E", c["E"], True)
    q = mpmath.sqrt(c["DP"] * c["GAMMA1"]) * c["AB2"] * c["Dt"] * c["Dt"] * FLOW_CONSTANT
    c["Qcal"] = stf(q / c["GAMMAn"])
    tr("Qcal", c["Qcal"], True)
    return c


# ---------------------------------------------------------------------------------------
# Sheet formatting (Fw.d)


def format_fixed(value, w, d):
    """Fw.d text of a float value, from its exact decimal expansion."""
    if mpmath.isnan(value) or mpmath.isinf(value):
        return "*" * w
    x = to_fraction(value)
    negative = x < 0
    a = abs(x)
    int_digits = len(str(a.numerator // a.denominator)) if a >= 1 else 0
    decimals = min(d, 7 - int_digits)  # at most 7 significant digits; may be negative
    scale = Fraction(10) ** decimals
    units = int((a * scale + Fraction(1, 2)) // 1)  # half up
    rounded = Fraction(units) / scale
    # Digits of the rounded value with d decimals (exact: rounded has <= d decimals, or is
    # a whole number with zeros beyond the seventh digit).
    scaled = rounded * Fraction(10) ** d
    assert scaled.denominator == 1
    digits = str(scaled.numerator).rjust(d + 1, "0")
    int_part, frac_part = digits[:-d] if d else digits, digits[-d:] if d else ""
    int_part = int_part.lstrip("0")
    if not int_part and d == 0:
        int_part = "0"
    text = int_part + "." + frac_part
    if negative and units != 0:
        text = "-" + text
    if len(text) > w:
        return "*" * w
    return text.rjust(w)


SHEET_FIELDS = [("AB2", 8, 5), ("BETA", 8, 5), ("BETA2", 8, 5), ("C", 8, 5), ("E", 8, 5),
                ("ALPHA", 8, 5), ("Dt", 9, 3), ("dt", 9, 3), ("d20", 9, 3), ("XU", 9, 3),
                ("XD", 9, 3), ("PL", 9, 3), ("REDmax", 11, 1), ("REDav", 11, 1),
                ("Qcal", 9, 3), ("E1", 9, 6), ("E2", 9, 6)]


# ---------------------------------------------------------------------------------------
# The cases: decimal texts exactly as typed at the prompts.

_FIELDS = ("ITAP FlowUnit Qnmax Qnav QnmaxKl QnavKl GAMMA1 GAMMAn T1 IITA PipeMaterial "
           "OrificeMaterial D20 DP").split()

CASES = [
    # name, then the inputs in _FIELDS order.  Materials: 1 SS41P 2 SCPH2 3 FC20 4 SUS410
    # 5 SUS310 6 SUS304 7 SUS316 8 HC 9 TITAN.
    ("corner_water40", "1 1 50 37.5 0 0 992.2 1000 40 0.656 1 6 102.3 2500"),
    ("corner_water40_kl", "1 2 0 0 50 37.5 992.2 1000 40 0.656 1 6 102.3 2500"),
    ("corner_t20_scph2", "1 1 120 90 0 0 998.2 1000 20 1.002 2 7 154.1 5000"),
    ("corner_brine_minus30", "1 1 8 6 0 0 1250 1230 -30 6.5 6 7 52.7 1500"),
    ("corner_oil_350", "1 1 200 150 0 0 780 870 350 0.45 2 4 202.7 3000"),
    ("dd2_water80", "2 1 20 15 0 0 971.8 1000 80 0.355 2 6 77.9 1000"),
    ("dd2_t20_kl_stale", "2 2 5 4 36 27 998.2 1000 20 1.002 3 9 77.9 2000"),
    ("dd2_ammonia_minus40", "2 2 0 0 3.5 2.8 690 682 -40 0.28 1 7 40.5 800"),
    ("dd2_oil_420", "2 1 400 300 0 0 750 920 420 0.9 5 8 254.5 4000"),
    ("flange_above_limit", "3 1 10 7.5 0 0 997.9 1000 21 0.98 1 6 58.62 2000"),
    ("flange_at_limit", "3 2 0 0 10 7.5 998.2 1000 20 1.002 3 9 58.62 2000"),
    ("flange_methanol_minus10", "3 1 1.2 0.9 0 0 810 792 -10 0.8 6 6 27.2 1200"),
    ("flange_feedwater_310", "3 1 150 120 0 0 691 1000 310 0.09 1 7 146.3 5000"),
    ("vena_water40", "4 1 50 37.5 0 0 992.2 1000 40 0.656 1 6 102.3 2500"),
    ("vena_t20_kl", "4 2 0 0 12 9 998.2 1000 20 1.002 7 7 52.7 3000"),
    ("vena_propane_minus75", "4 1 15 10 0 0 590 580 -75 0.3 6 6 80.1 600"),
    ("vena_oil_400", "4 1 300 220 0 0 760 900 400 1.2 1 5 202.7 2500"),
    ("vena_beta_above_table", "4 2 0 0 40 30 998.2 1000 20 1.002 7 7 52.7 3000"),
    # The states of the end-to-end sessions: a case, then the same case after data changes.
    ("corner_water40_dp2000", "1 1 50 37.5 0 0 992.2 1000 40 0.656 1 6 102.3 2000"),
    ("corner_water40_dp2000_d100", "1 1 50 37.5 0 0 992.2 1000 40 0.656 1 6 100 2000"),
    ("dd2_water80_sus316", "2 1 20 15 0 0 971.8 1000 80 0.355 2 7 77.9 1000"),
    ("flange_methanol_minus10_sus410", "3 1 1.2 0.9 0 0 810 792 -10 0.8 4 6 27.2 1200"),
]

# Cases of the end-to-end sessions only (sheet texts): a vena contracta pipe far too small
# for its flow, whose BETA2 ends above 1 and whose E is NaN. Its passes do not settle, so a
# stored value may lie close to a rounding midpoint; no exp or ln is involved, and every
# operation it does is correctly rounded in both models.
SESSION_CASES = [
    ("vena_pipe_too_small", "4 1 36 27 0 0 1000 1000 20 31.9 1 1 50 2500"),
]


def case_inputs(name):
    for case_name, values in CASES + SESSION_CASES:
        if case_name == name:
            inputs = dict(zip(_FIELDS, values.split()))
            assert len(inputs) == len(_FIELDS)
            return inputs
    raise SystemExit("no case named %s" % name)


def emit_cases(out):
    out.write("# Reference results of the orifice sizing, bit for bit, one case a line.\n")
    out.write("# Generated by tools/reference/orifice_reference.py --cases; do not edit.\n")
    out.write("# Inputs are decimal texts as typed; results are float bit patterns after\n")
    out.write("# CalculateCase and CompleteSheetValues on a case that starts all zero.\n")
    out.write("# A value written 0x... is an expected result; any other value is an input\n")
    out.write("# (Qnmax and Qnav appear as both).  ITAP FlowUnit and materials are integers.\n")
    for name, _ in CASES:
        inputs = case_inputs(name)
        c = calculate_case(inputs, Tracer(False))
        if any(mpmath.isnan(c[k]) for k in OUTPUT_KEYS):
            continue  # sheet texts only: a NaN has no one bit pattern to compare
        parts = [name] + ["%s=%s" % (k, inputs[k]) for k in INPUT_KEYS]
        parts += ["%s=0x%08X" % (k, float_bits(c[k])) for k in OUTPUT_KEYS]
        out.write(" ".join(parts) + "\n")


def emit_sheet(out, names):
    out.write("# Reference sheet texts (Fw.d fields) of the cases of reference_cases.txt.\n")
    out.write("# Generated by tools/reference/orifice_reference.py --sheet; do not edit.\n")
    out.write("# AB2 BETA BETA2 C E ALPHA F8.5; Dt dt d20 XU XD PL Qcal F9.3; REDmax REDav\n")
    out.write("# F11.1; E1 E2 F9.6.  XU and XD only for D and D/2 and vena contracta taps.\n")
    for name in names:
        c = calculate_case(case_inputs(name), Tracer(False))
        # The sheet prints no tap positions for corner and flange taps.
        fields = [f for f in SHEET_FIELDS if c["ITAP"] in (2, 4) or f[0] not in ("XU", "XD")]
        parts = [name] + ['%s="%s"' % (f, format_fixed(c[f], w, d)) for f, w, d in fields]
        out.write(" ".join(parts) + "\n")


# ---------------------------------------------------------------------------------------
# Self checks of the helpers


def selfcheck():
    import ctypes
    import ctypes.util
    import struct

    libc = ctypes.CDLL(ctypes.util.find_library("c"))
    libc.strtof.restype = ctypes.c_float
    libc.strtof.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
    texts = ["0.012522", "102.3", "-17.8", "58.62", "0.5929", "2.1", "0.75", "10.96e-6",
             "0.656", "992.2", "37.5", "0.1", "1e-30", "3.4e38", "0.00025", "0.07874",
             "16777217", "16777219", "1.00000006", "-40"]
    for name, values in CASES:
        texts += values.split()
    for text in texts:
        mine = float_bits(f32(text))
        c_value = libc.strtof(text.encode(), None)
        theirs = struct.unpack("<I", struct.pack("<f", c_value))[0]
        assert mine == theirs, (text, hex(mine), hex(theirs))
    # Ties to even at the 24-bit boundary.
    assert round_to_float(Fraction(2 ** 24 + 1)) == 2 ** 24
    assert round_to_float(Fraction(2 ** 24 + 3)) == 2 ** 24 + 4
    # Tap table edge cases.
    for beta, ratio in [("0.10", "0.84"), ("0.60", "0.55"), ("0.85", "0.28"),
                        ("0.05", "0.86")]:
        got = tap_ratio(f32(beta))
        assert abs(got - f32(ratio)) <= f32(ratio) * mpf(2) ** -23, (beta, got)
    # Expansion table edge cases.
    for mat, t, alpha in [(1, "0", "10.8e-6"), (1, "20", "10.96e-6"), (1, "1000", "14.7e-6"),
                          (2, "500", "14.19e-6"), (6, "-300", "13.3e-6"),
                          (6, "-73", "13.3e-6"), (6, "-17.8", "14.8e-6"), (6, "21", "15.7e-6"),
                          (6, "600", "18.9e-6"), (7, "0", "15.8e-6"), (7, "0.5", "16.0e-6"),
                          (7, "900", "20.0e-6"), (8, "-50", "11.3e-6"), (8, "100", "11.3e-6"),
                          (8, "700", "14.0e-6"), (9, "-200", "8.4e-6"), (9, "1000", "8.4e-6")]:
        assert expansion_coefficient(mat, f32(t)) == f32(alpha), (mat, t)
    above20 = fraction_to_mpf(Fraction(20) + Fraction(2) ** -19)  # next float above 20
    assert expansion_coefficient(1, above20) == f32("11.1e-6")
    # Sheet formatting examples.
    for value, w, d, text in [("0.6", 8, 5, "  .60000"), ("0", 8, 5, "  .00000"),
                              ("-0.000001", 8, 5, "  .00000"), ("100000", 9, 3, "*********"),
                              ("12.3456", 9, 3, "   12.346"), ("12345", 11, 1, "    12345.0"),
                              ("12345678", 11, 1, " 12345680.0"), ("1", 9, 6, " 1.000000"),
                              ("-30", 7, 2, " -30.00"), ("0.85", 7, 4, "  .8500"),
                              ("0.125", 8, 2, "     .13"), ("-0.125", 8, 2, "    -.13"),
                              ("12345.6789", 9, 3, "12345.680"), ("-1.5", 4, 1, "-1.5"),
                              ("-12.5", 4, 1, "****"), ("99999.9999", 9, 3, "*********")]:
        got = format_fixed(f32(value), w, d)
        assert got == text, (value, got, text)
    assert format_fixed(f32("0"), 5, 0) == "   0."
    # Physical consistency of every case.
    for name, _ in CASES:
        c = calculate_case(case_inputs(name), Tracer(False))
        assert abs(c["Qcal"] / c["Qnmax"] - 1) < mpf(2) ** -22, (name, "Qcal")
        if c["ITAP"] != 4:
            assert abs(c["ALPHA"] * c["BETA2"] / c["AB2"] - 1) < mpf("1e-5"), (name, "AB2")
            assert abs(c["ALPHA"] / (c["C"] * c["E"]) - 1) < mpf(2) ** -23, (name, "C*E")
        else:
            assert abs(c["BETA2"] * c["ALPHA"] / c["AB2"] - 1) < mpf(2) ** -22, (name, "AB2")
    margin = float(_margin[0])
    print("smallest distance of a stored value from a rounding midpoint: %.3g float steps"
          % margin)
    assert margin > 2.0 ** -30, "a stored value lies too close to a rounding midpoint"
    print("selfcheck passed")


def main(argv):
    if argv[1:] == ["--cases"]:
        emit_cases(sys.stdout)
    elif argv[1:2] == ["--sheet"] and len(argv) <= 3:
        emit_sheet(sys.stdout, argv[2:] or [n for n, _ in CASES + SESSION_CASES])
    elif argv[1:2] == ["--trace"] and len(argv) == 3:
        tr = Tracer(True)
        inputs = case_inputs(argv[2])
        tr.section(argv[2] + ": " + " ".join("%s=%s" % (k, inputs[k]) for k in INPUT_KEYS))
        c = calculate_case(inputs, tr)
        print("\n".join(tr.lines))
        print("results")
        for k in OUTPUT_KEYS:
            print("  %-22s 0x%08X  %.9g" % (k, float_bits(c[k]), float(c[k])))
    elif argv[1:] == ["--selfcheck"]:
        selfcheck()
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
