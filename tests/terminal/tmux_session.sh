#!/usr/bin/env bash
# Drives one whole calculation in a real terminal (tmux, 100 x 70, UTF-8) and checks that the
# boxes come out aligned: every line of a box takes the box's width in display columns, with
# its corners in the first and the last column, and the Japanese is there to read. Every box
# that follows a cleared screen stands at the top of the window, as on the old console.
#
#   tmux_session.sh PROGRAM [ARGUMENTS...]     e.g.  tmux_session.sh build/orifice --utf8
#                                                    tmux_session.sh env -u LANG make run
#
# The driver answers each prompt as it appears, so the same script follows the dialogs as far
# as the program has them. Exit status 0 when all is well, 1 on a fault, 77 without tmux.
set -euo pipefail
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "python3 is not installed: skipped"; exit 77; }
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [ARGUMENTS...]" >&2; exit 2; }
exec python3 - "$@" <<'PYTHON'
import ctypes, os, shlex, subprocess, sys, time

command = sys.argv[1:]
socket = f"orifice-terminal-{os.getpid()}"
env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")
libc = ctypes.CDLL(None)
libc.wcswidth.restype = ctypes.c_int
libc.setlocale(6, b"C.UTF-8")  # LC_ALL

def tmux(*args):
    return subprocess.run(["tmux", "-u", "-L", socket, "-f", "/dev/null", *args], env=env,
                          capture_output=True, text=True, check=True).stdout

def columns(text):
    return libc.wcswidth(ctypes.c_wchar_p(text), len(text))

def screen():
    return tmux("capture-pane", "-p", "-t", "calc").rstrip("\n").split("\n")

failures = []

def fail(what, lines):
    failures.append(what + "\n" + "\n".join("    |" + l for l in lines))

# A box: its top line is `indent` blanks and `width` asterisks; `count` lines follow from it.
# `row` is the line of the window its top line stands on (from 0) when the box opens a cleared
# screen, None otherwise.
def check_box(name, lines, indent, width, count, must_show, row=None):
    top = " " * indent + "*" * width
    starts = [i for i, l in enumerate(lines) if l == top]
    if not starts:
        fail(f"{name}: no top line of {width} asterisks at column {indent + 1}", lines)
        return
    if row is not None and starts[0] != row:
        fail(f"{name}: the screen was cleared but the box starts on line {starts[0] + 1} of "
             f"the window, not {row + 1}", lines)
    box = lines[starts[0]:starts[0] + count]
    for line in box:
        if columns(line) != indent + width or line[:indent + 1] != " " * indent + "*" \
                or not line.endswith("*"):
            fail(f"{name}: a line is {columns(line)} columns wide, not {indent + width}, "
                 f"or its corners are out of line", box)
            return
    if box[-1] != top:
        fail(f"{name}: the box does not close with its top line", box)
    for text in must_show:
        if not any(text in line for line in box):
            fail(f"{name}: {text!r} is not shown", box)
    checked.append(name)

checked = []
# What each prompt gets typed, and the box to check on the screen first. A prompt is matched
# by a piece of the last line on the screen.
# After a cleared screen a box that begins with carriage control "0" stands on the third line
# of the window (the clearing left its line open), the material list on the second.
banner = ("banner", 0, 36, 8, ["「オリフィスの絞り径」の計算", "（液体）(基準換算)  Ver 4.61"], 2)
material_list = ("material list", 1, 44, 16, ["配管・オリフィス・ノズル・ベンチュリ管", "SUS410"], 1)
answers = [
    ("印字しない。", "2", [banner]),
    ("TAG No.", "FT-101", []),
    ("製　番", "ＳＮ－１２３", []),
    ("流体名", "水", []),
    ("タップの種類", "1", [("tap box", 0, 27, 6, ["Ｄ・Ｄ／２タップ", "縮　流　タップ"])]),
    ("Kl/h ):", "1", []),
    ("Qnmax.(m3/h)", "100", []),
    ("Qnave.(m3/h)", "80", []),
    ("Gamma-1", "998", []),
    ("Gamma-N", "1000", []),
    ("T(DEG-C)", "20", []),
    ("P1(Kg/cm2 G)", "1", []),
    ("流体の粘度", "1", []),
    ("配管の材質", "1", [material_list]),
    ("D(mm):", "100", []),
    ("オリフィスの材質", "6", [material_list]),
    ("DP(mmH2O)", "2500", []),
    ("Pause - Please", "", [("range check heading", 6, 29, 5, ["適用範囲のチェック"], 2)]),
    ("番号(1 ･･･ 3)", "1", [("next action menu", 0, 33, 7, ["つぎの処理のメニュ－", "再計算（デ－タ変更）"], 2)]),
    ("キーをどれか押して下さい", "", [("sheet heading", 18, 36, 8, ["オリフィスの「絞り径」の計算"], 2)]),
    ("番号 (1･･･3)", "3", [("end menu", 0, 31, 7, ["再計算 ( デ－タ入力 )", "終　　了"], 2)]),
]
# Boxes that belong to steps the program may not have yet: checked when their texts show.
optional = {"tap box", "material list", "range check heading", "sheet heading"}

# The shell around the program shows its exit status on the screen when it ends.
tmux("new-session", "-d", "-s", "calc", "-x", "100", "-y", "70",
     " ".join(shlex.quote(a) for a in command) + '; echo "[exit status $?]"',
     ";", "set-option", "-t", "calc", "remain-on-exit", "on")
try:
    deadline = time.monotonic() + 60  # a stuck dialog, not a measurement
    answered = {}  # prompt -> the screen as it was when answered
    sent = []
    last_line, last_answer = "", ""
    seen_dialog = False
    while time.monotonic() < deadline:
        lines = screen()
        if tmux("display-message", "-p", "-t", "calc", "#{pane_dead}").strip() == "1":
            break
        last = next((l for l in reversed(lines) if l.strip()), "")
        step = next((a for a in answers if a[0] in last), None)
        # The prompt line of the last answer, with that answer echoed behind it, is not a
        # new question (a slow program, under the sanitizers say, may not have moved on yet).
        echoed = bool(sent) and bool(last_answer.strip()) and last.startswith(last_line) and \
            last[len(last_line):].strip() == last_answer.strip()
        if step is None or echoed or answered.get(step[0] + last) == lines:
            time.sleep(0.05)
            continue
        # Let the rest of the screen arrive: wait until it stops changing.
        while True:
            time.sleep(0.15)
            again = screen()
            if again == lines or time.monotonic() > deadline:
                break
            lines = again
        if step[0] == "TAG No.":
            seen_dialog = True
        for name, indent, width, count, texts, *row in step[2]:
            if name in optional and not any(t in l for l in lines for t in texts):
                if not (seen_dialog and name in ("tap box", "material list")):
                    continue
            check_box(name, lines, indent, width, count, texts, *row)
        answered[step[0] + last] = lines
        last_line, last_answer = last, step[1]
        sent.append(f"{step[1]!r} at {last.strip()!r}")
        tmux("send-keys", "-t", "calc", "-l", step[1])
        tmux("send-keys", "-t", "calc", "Enter")
    else:
        fail("the session did not reach its end", screen())
    lines = screen()
    if not any("Stop - Program terminated." in l for l in lines) or \
            not any(l == "[exit status 0]" for l in lines):
        fail("the run did not stop normally", lines)
finally:
    subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)

for name in ("banner", "next action menu", "end menu"):
    if name not in checked:
        failures.append(f"{name}: never checked")
for f in failures:
    print("FAIL " + f)
if failures:
    print("typed: " + "; ".join(sent))
print("checked: " + ", ".join(dict.fromkeys(checked)))
sys.exit(1 if failures else 0)
PYTHON
