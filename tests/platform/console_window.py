#!/usr/bin/env python3
"""The Windows program in a console, as the engineers meet it, under Wine in a terminal
(in_terminal.py) on an English Windows (code page 1252):

  * started with a console of its own (a double click on Windows; a terminal of Wine's here)
    the calculator waits for a key after its last lines, at the stop, after an input error,
    after a misuse; started from cmd.exe, which shares its console, it ends at once, and the
    commands (orifice batch) never wait;
  * its screens and its messages show as their characters through the Unicode API, whatever
    the code page; results on the console too;
  * in Windows Terminal (WT_SESSION) the dialog speaks UTF-8 by itself, but redirected streams
    keep the program's own bytes.

Usage: console_window.py WINE PROGRAM
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from in_terminal import Terminal  # noqa: E402

WINE = PROGRAM = None
CLOSE_PROMPT = " キーをどれか押すと、このウィンドウを閉じます。"
PRINT_QUESTION = "計算結果は、プリンターに印字しますか？"

# A case sized to the screen, each answer with the prompt it answers (the text the program
# shows last before it waits), up to the pause after the results. (Blanks at the start and
# the end of a line are not looked for: Wine draws them as moves of the cursor.)
ANSWERS = [
    (PRINT_QUESTION, "2"), ("TAG No.", "FT-601"), ("製　番", "J-2026-006"), ("流体名", "SYRUP"),
    ("タップの種類を選んで下さい", "4"), ("流量の単位を選んで下さい", "1"),
    ("最大流量", "36"), ("平均流量", "27"), ("Gamma-1", "1000"), ("Gamma-N", "1000"),
    ("T(DEG-C)", "20"), ("P1(Kg/cm2 G)", "2"), ("粘度", "31.9"), ("配管の材質", "1"),
    ("管内径", "50"), ("オリフィスの材質", "1"), ("DP(mmH2O)", "2500"), ("Pause -", ""),
]


def environment(**more):
    """An English Windows: Wine takes its locale, and so its ANSI code page, from LC_ALL; the
    C locale in UTF-8 is an English Windows (1252) whose terminal speaks UTF-8."""
    env = dict(os.environ, WINEDEBUG="-all", LC_ALL="C.UTF-8")
    env.pop("WT_SESSION", None)
    env.update(more)
    return env


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class ConsoleWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        query = subprocess.run([WINE, "reg", "query", r"HKLM\System\CurrentControlSet\Control\Nls\CodePage",
                                "/v", "ACP"], capture_output=True, env=environment(), timeout=120)
        assert b"1252" in query.stdout, "Wine's code page is not the English one: " + repr(query.stdout)

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="orifice-console-")
        self.terminal = None

    def tearDown(self):
        if self.terminal:
            self.terminal.close()
        self.tmp.cleanup()

    def start(self, command, **env):
        self.terminal = Terminal(command, env=environment(**env), cwd=self.tmp.name)
        return self.terminal

    def answer(self, answers):
        for prompt, answer in answers:
            self.assertTrue(self.terminal.wait_for(prompt), f"no {prompt!r}:\n{self.terminal.text()}")
            self.terminal.send(answer + "\r")

    def assert_waits_for_a_key_after(self, last_words, status):
        t = self.terminal
        self.assertTrue(t.wait_for(CLOSE_PROMPT), t.text())
        text = t.text()
        self.assertLess(text.rfind(last_words), text.rfind(CLOSE_PROMPT), text)
        self.assertTrue(t.running_after(1.5), "the window closed before a key was pressed")
        t.send("x")
        self.assertEqual(t.wait(30), status, t.text())

    def test_a_window_of_its_own_waits_for_a_key_after_an_input_error(self):
        self.start([WINE, PROGRAM])
        self.answer([(PRINT_QUESTION, "abc")])
        self.assert_waits_for_a_key_after("run-time error F6101: READ(CON)", 1)
        # Its screens in their characters on an English console.
        self.assertIn("「オリフィスの絞り径」の計算", self.terminal.text())

    def test_a_window_of_its_own_waits_for_a_key_after_the_stop(self):
        self.start([WINE, PROGRAM])
        self.answer(ANSWERS + [("番号(1 ･･･ 3)を選んでください", "1"), ("キーをどれか押して下さい", ""),
                               ("番号 (1･･･3) を選んで下さい", "3")])
        self.assert_waits_for_a_key_after("Stop - Program terminated.", 0)

    def test_started_from_a_console_it_ends_at_once(self):
        self.start([WINE, "cmd", "/c", windows_path(PROGRAM)])
        self.answer([(PRINT_QUESTION, "abc")])
        self.assertEqual(self.terminal.wait(60), 1, self.terminal.text())
        self.assertIn("run-time error F6101: READ(CON)", self.terminal.text())
        self.assertNotIn(CLOSE_PROMPT, self.terminal.text())

    def test_windows_terminal_gets_the_utf8_console_by_itself(self):
        # The one-column "ν" of the UTF-8 console fills its two columns with a blank after it.
        for wt_session, prompt in ((None, "流体の粘度 ν(cP):"), ("1", "流体の粘度 ν (cP):")):
            with self.subTest(wt_session=wt_session):
                env = {"WT_SESSION": wt_session} if wt_session else {}
                self.start([WINE, "cmd", "/c", windows_path(PROGRAM)], **env)
                self.answer(ANSWERS[:12])
                self.assertTrue(self.terminal.wait_for(prompt), self.terminal.text())
                self.terminal.send("abc\r")
                self.assertEqual(self.terminal.wait(60), 1, self.terminal.text())
                self.terminal.close()
                self.terminal = None
        # Redirected, the bytes are the program's own Shift-JIS with WT_SESSION as without.
        outputs = [subprocess.run([WINE, PROGRAM], input=b"x\r\n", capture_output=True,
                                  env=environment(**env), timeout=120).stdout
                   for env in ({}, {"WT_SESSION": "1"})]
        self.assertIn(PRINT_QUESTION.encode("cp932"), outputs[0])
        self.assertEqual(outputs[0], outputs[1])

    def test_a_misuse_in_a_window_of_its_own_waits_too(self):
        # Opening a case file with orifice.exe from Explorer: the calculator takes no file.
        self.start([WINE, PROGRAM, "計装.csv"])
        self.assert_waits_for_a_key_after("orifice: unexpected argument '計装.csv'", 2)

    def test_messages_and_results_on_the_console_show_as_their_characters(self):
        with open(os.path.join(self.tmp.name, "index.csv"), "w", encoding="utf-8") as f:
            f.write("tag,serial,fluid,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,"
                    "plate_material,d_pipe,dp\n"
                    "ＦＩＣ－２０１,J-2026-002,純水,4,12,9,998.2,1000,20,1.5,1.002,7,7,52.7,3000\n")
        # The commands never wait, even in a console of their own: a scheduled task has one.
        self.start([WINE, PROGRAM, "batch", "計装.csv"])
        self.assertEqual(self.terminal.wait(60), 2, self.terminal.text())
        self.assertIn("orifice batch: 計装.csv: cannot be opened: there is no such file",
                      self.terminal.text())
        for encoding in ("utf-8", "cp932"):
            with self.subTest(encoding=encoding):
                self.terminal.close()
                self.start([WINE, "cmd", "/c", windows_path(PROGRAM), "batch", "index.csv",
                            "--csv-encoding", encoding])
                self.assertEqual(self.terminal.wait(60), 0, self.terminal.text())
                text = self.terminal.text()
                self.assertIn("line,status,error,", text)
                self.assertIn("ＦＩＣ－２０１,J-2026-002,純水", text)
                self.assertNotIn("\ufeff", text)  # the byte order mark is not shown
                self.assertNotIn("ï»¿", text)

    def test_a_long_batch_shows_its_progress_on_the_console_only(self):
        # Some seconds of sizing under Wine, however fast the machine.
        with open(os.path.join(self.tmp.name, "big.csv"), "w") as f:
            f.write("tag,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,"
                    "plate_material,dp\n" + "FT-101,1,50,37.5,992.2,1000,40,3,0.656,1,102.3,6,2500\n" * 200000)
        self.start([WINE, PROGRAM, "batch", "big.csv", "-o", "r.csv", "--sheets", "s.prn"])
        self.assertEqual(self.terminal.wait(600), 0, self.terminal.text())
        text = self.terminal.text()
        self.assertRegex(text, r"\] +\d+%  \d+ cases  \d+ cases/s", "no progress was drawn")
        self.assertIn("200000 cases: 200000 sized; ", text)
        # Standard error redirected to a file: no progress in it, the summary alone.
        self.terminal.close()
        self.start([WINE, "cmd", "/c", windows_path(PROGRAM), "batch", "big.csv", "-o", "r.csv",
                    "--sheets", "s.prn", "2>", "errors.txt"])
        self.assertEqual(self.terminal.wait(600), 0, self.terminal.text())
        with open(os.path.join(self.tmp.name, "errors.txt"), "rb") as f:
            errors = f.read()
        self.assertRegex(errors, rb"\A200000 cases: 200000 sized; (\d+\.\d+ s|\d+ min \d\d s)\r?\n\Z")


if __name__ == "__main__":
    WINE, PROGRAM = sys.argv[1], os.path.abspath(sys.argv[2])
    del sys.argv[1:3]
    unittest.main(verbosity=2)
