#!/usr/bin/env python3
"""End-to-end tests of where the file front ends write: `orifice batch` (-o, --sheets, --pdf)
and `orifice pdf` (-o) run in a temporary folder on outputs of every kind, the files on disk
looked at afterwards.

  * two files of a run that are one (the case file again, one name for two outputs, a link)
    and an output that is a folder are refused before anything is read (exit 2);
  * devices (made here with mknod: root only, else skipped), FIFOs and standard output are
    written in place, never replaced by a file; a symbolic link is followed and stays; a file
    replaced keeps its mode; the longest name the system takes works;
  * a full disk (a file size limit) and a real SIGINT, SIGTERM or SIGHUP halfway through a
    large run leave every earlier file byte for byte and no temporary file;
  * a closed pipe on standard output ends the run at once, quietly, with status 1;
  * reading is bounded: a record or a printer page without end is an error as it passes 1 MiB;
  * under Wine (--wine): the Windows device names NUL, nul.csv, sub\\NUL.txt are written in
    place, and the refusals are the same.

The machine's own devices (/dev/null, /dev/full, /dev/zero) are never written: every device
is a node of this test's own folder. A run gets a generous limit only to turn a hang into a
failure; nothing is timed.

Usage: run_output_tests.py [--wine WINE] PROGRAM
"""
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import unittest

WINE = None
ENV = None
COMMAND = None
HANG_LIMIT = 120  # seconds

HEADER = ("tag,serial,fluid,taps,q_max [m3/h],q_avg [m3/h],rho,rho_ref,t,p,viscosity,"
          "pipe_material,plate_material,d_pipe,dp\n")
CASE = "FT-{i},J-2026-001,WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,2500\n"


def posix_only(why):
    """Skips a test of the Linux program when the program is the Windows one (known only once
    the command line is read, so at run time)."""
    def wrap(test):
        def run_it(self):
            if WINE:
                self.skipTest(why)
            test(self)
        run_it.__name__ = test.__name__
        return run_it
    return wrap


def case_file(cases):
    return HEADER + "".join(CASE.format(i=i) for i in range(cases))


def run(args, cwd, **kwargs):
    """The program on `args`, its standard input an empty pipe unless given."""
    if "stdin" not in kwargs:
        kwargs.setdefault("input", b"")
    kwargs.setdefault("capture_output", True)
    kwargs.setdefault("timeout", HANG_LIMIT)
    return subprocess.run([*COMMAND, *args], cwd=cwd, env=ENV, **kwargs)


def file_size_limit(size):
    """A preexec_fn: files of the run may not grow past `size` bytes (a disk that fills)."""
    def limit():
        import resource
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, resource.RLIM_INFINITY))
    return limit


class OutputTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="orifice-outputs-")
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data.encode() if isinstance(data, str) else data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def names(self, folder=""):
        return sorted(os.listdir(self.path(folder) if folder else self.dir))

    def assertNoTemporaries(self, folder=""):
        hidden = [n for n in self.names(folder) if ".tmp-" in n]
        self.assertEqual(hidden, [], "temporary files left")

    def make_device(self, name, major, minor):
        """A character device of this test's own; skips the test where none can be made."""
        try:
            os.mknod(self.path(name), 0o666 | stat.S_IFCHR, os.makedev(major, minor))
        except (PermissionError, OSError) as e:
            self.skipTest(f"no device can be made here ({e})")

    def printer_file(self, sheets=2):
        """A printer file made by the batch (its --sheets are the printer's bytes)."""
        self.write("sheets-source.csv", case_file(sheets))
        made = run(["batch", "sheets-source.csv", "-o", "sheets-source.out", "--sheets", "PRN"],
                   self.dir)
        self.assertEqual(made.returncode, 0, made.stderr)
        os.remove(self.path("sheets-source.csv"))
        os.remove(self.path("sheets-source.out"))

    # --- refusals before anything is read

    def test_two_files_of_a_run_that_are_one_are_refused(self):
        self.write("a.csv", case_file(2))
        self.write("r.csv", "EARLIER RESULTS")
        self.write("s.prn", "EARLIER SHEETS")
        cases = [
            (["a.csv", "-o", "a.csv"], "a.csv: is also the case file"),
            (["a.csv", "--sheets", "a.csv"], "a.csv: is also the case file"),
            (["a.csv", "-o", "./a.csv"], "./a.csv: is also the case file (a.csv)"),
            (["a.csv", "-o", "r.csv", "--sheets", "r.csv"], "r.csv: is also the results file"),
        ]
        if not WINE:
            # (Wine gives no identity of a standard input it was handed by Linux.)
            cases.append((["-", "-o", "a.csv"], "a.csv: is also the case file (standard input)"))
            os.symlink("a.csv", self.path("link.csv"))
            cases.append((["a.csv", "-o", "link.csv"], "link.csv: is also the case file (a.csv)"))
            cases.append((["a.csv", "--pdf", "a.csv"], "a.csv: is also the case file"))
        before = self.names()
        for args, message in cases:
            with self.subTest(args=args):
                given = self.read("a.csv") if args[0] == "-" else b""
                if args[0] == "-":
                    with open(self.path("a.csv"), "rb") as cases:
                        result = run(["batch", *args], self.dir, stdin=cases)
                else:
                    result = run(["batch", *args], self.dir, input=given)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stderr.decode(), f"orifice batch: {message}\n")
                self.assertEqual(self.read("a.csv"), case_file(2).encode())
                self.assertEqual(self.read("r.csv"), b"EARLIER RESULTS")
                self.assertEqual(self.read("s.prn"), b"EARLIER SHEETS")
                self.assertEqual(self.names(), before)

    def test_an_output_that_is_a_folder_is_refused_before_the_case_file_is_read(self):
        os.mkdir(self.path("out"))
        self.write("a.csv", case_file(1))
        for args in (["-o", "out"], ["--sheets", "out/"], ["-o", "r.csv", "--sheets", "out"]):
            with self.subTest(args=args):
                result = run(["batch", "a.csv", *args], self.dir)
                self.assertEqual(result.returncode, 2)
                self.assertIn(b": is a folder, not a file name\n", result.stderr)
                self.assertEqual(self.names(), ["a.csv", "out"])
        if WINE:
            return
        # A FIFO as the case file: opening it to read would wait for a writer for ever.
        os.mkfifo(self.path("cases"))
        result = run(["batch", "cases", "-o", "out"], self.dir)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr, b"orifice batch: out: is a folder, not a file name\n")

    # --- kinds of outputs

    @posix_only("POSIX devices")
    def test_devices_are_written_in_place(self):
        self.make_device("null", 1, 3)
        self.make_device("full", 1, 7)
        self.write("a.csv", case_file(3))
        self.write("r.csv", "EARLIER RESULTS")
        ok = run(["batch", "a.csv", "-o", "null", "--sheets", "null"], self.dir)
        self.assertEqual(ok.returncode, 0, ok.stderr)
        full = run(["batch", "a.csv", "-o", "r.csv", "--sheets", "full"], self.dir)
        self.assertEqual(full.returncode, 1)
        self.assertEqual(full.stderr, b"orifice batch: full: No space left on device\n")
        self.assertEqual(self.read("r.csv"), b"EARLIER RESULTS", "all or nothing")
        self.printer_file()
        made = run(["pdf", "PRN", "-o", "null"], self.dir)
        self.assertEqual(made.returncode, 0, made.stderr)
        for name in ("null", "full"):
            self.assertTrue(stat.S_ISCHR(os.stat(self.path(name)).st_mode), f"{name} is a device")
        self.assertNoTemporaries()

    @posix_only("POSIX FIFOs")
    def test_a_fifo_is_written_in_place_for_its_reader(self):
        os.mkfifo(self.path("fifo"))
        self.write("a.csv", case_file(3))
        expected = run(["batch", "a.csv"], self.dir).stdout
        self.printer_file()
        outputs = [(["batch", "a.csv", "-o", "fifo"], expected), (["pdf", "PRN", "-o", "fifo"], None)]
        for args, want in outputs:
            got = {}
            reader = threading.Thread(target=lambda: got.update(bytes=self.read("fifo")))
            reader.start()
            result = run(args, self.dir)
            reader.join(HANG_LIMIT)
            self.assertEqual(result.returncode, 0, result.stderr)
            if want is None:
                self.assertTrue(got["bytes"].startswith(b"%PDF-"), got["bytes"][:20])
                self.assertTrue(got["bytes"].rstrip().endswith(b"%%EOF"))
            else:
                self.assertEqual(got["bytes"], want)
            self.assertTrue(stat.S_ISFIFO(os.stat(self.path("fifo")).st_mode))
        self.assertNoTemporaries()

    def test_standard_output_by_name(self):
        self.write("a.csv", case_file(2))
        expected = run(["batch", "a.csv"], self.dir).stdout
        dash = run(["batch", "a.csv", "-o", "-"], self.dir)
        self.assertEqual((dash.returncode, dash.stdout), (0, expected))
        self.assertEqual(self.names(), ["a.csv"])
        if WINE:
            return
        # Appended where standard output is open (>>), not replaced or written from its start.
        self.write("log.txt", "EARLIER\n")
        with open(self.path("log.txt"), "ab") as log:
            result = run(["batch", "a.csv", "-o", "/dev/stdout", "--sheets", "s.prn"], self.dir,
                         stdout=log, stderr=subprocess.PIPE, capture_output=False)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("log.txt"), b"EARLIER\n" + expected)
        self.assertEqual(self.names(), ["a.csv", "log.txt", "s.prn"])

    @posix_only("POSIX links and modes")
    def test_a_link_is_followed_and_a_replaced_file_keeps_its_mode(self):
        os.mkdir(self.path("data"))
        self.write("data/r.csv", "EARLIER")
        os.chmod(self.path("data/r.csv"), 0o600)
        os.symlink("data/r.csv", self.path("latest.csv"))
        self.write("a.csv", case_file(2))
        result = run(["batch", "a.csv", "-o", "latest.csv"], self.dir)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.islink(self.path("latest.csv")))
        self.assertTrue(self.read("data/r.csv").startswith(b"\xef\xbb\xbfline,status,"))
        self.assertEqual(stat.S_IMODE(os.stat(self.path("data/r.csv")).st_mode), 0o600)
        self.assertNoTemporaries("data")

    def test_the_longest_name(self):
        self.write("a.csv", case_file(1))
        name = "r" * 250 + ".csv"  # 254 bytes: its temporary file's name is cut to fit
        result = run(["batch", "a.csv", "-o", name], self.dir)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.names(), sorted(["a.csv", name]))

    # --- failures part way

    @posix_only("a file size limit of the process")
    def test_a_full_disk_leaves_every_earlier_file(self):
        self.write("a.csv", case_file(300))
        earlier = {"r.csv": b"EARLIER RESULTS", "s.prn": b"EARLIER SHEETS", "p.pdf": b"EARLIER PDF"}
        args = ["batch", "a.csv", "-o", "r.csv", "--sheets", "s.prn", "--pdf", "p.pdf"]
        # The results fit (some 150 kB), the sheets do not (some 700 kB); the PDF neither.
        for limit in (100_000, 400_000):
            for name, data in earlier.items():
                self.write(name, data)
            result = run(args, self.dir, preexec_fn=file_size_limit(limit))
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertRegex(result.stderr.decode(),
                             r"^orifice batch: (r\.csv|s\.prn|p\.pdf: the page of line \d+: "
                             r"cannot write the file): File too large\n$")
            for name, data in earlier.items():
                self.assertEqual(self.read(name), data, f"{name} at a limit of {limit}")
            self.assertNoTemporaries()
        self.printer_file(sheets=50)
        result = run(["pdf", "PRN", "-o", "p.pdf"], self.dir, preexec_fn=file_size_limit(50_000))
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr.decode(), r"^orifice pdf: p\.pdf: (page \d+: )?cannot write "
                                                 r"the file: File too large\n$")
        self.assertEqual(self.read("p.pdf"), b"EARLIER PDF")
        self.assertNoTemporaries()

    def wait_for_temporaries(self, process, names, least_bytes):
        """Polls until a temporary file of each name has `least_bytes`: the run is halfway."""
        while process.poll() is None:
            sizes = {}
            for t in self.names():
                for n in names:
                    if t.startswith("." + n + ".tmp-"):
                        try:
                            sizes[n] = os.path.getsize(self.path(t))
                        except FileNotFoundError:
                            pass
            if len(sizes) == len(names) and min(sizes.values()) >= least_bytes:
                return True
            threading.Event().wait(0.02)
        return False

    def test_a_signal_halfway_leaves_no_temporary_and_every_earlier_file(self):
        self.write("big.csv", case_file(200_000))
        # Wine gives SIGINT to the Windows program as Ctrl+C, a console control event.
        for number in (signal.SIGINT,) if WINE else (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number):
                self.write("r.csv", "EARLIER RESULTS")
                self.write("s.prn", "EARLIER SHEETS")
                process = subprocess.Popen(
                    [*COMMAND, "batch", "big.csv", "-o", "r.csv", "--sheets", "s.prn"],
                    cwd=self.dir, env=ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                halfway = self.wait_for_temporaries(process, ["r.csv", "s.prn"], 1_000_000)
                process.send_signal(number)
                out, err = process.communicate(timeout=HANG_LIMIT)
                self.assertTrue(halfway, "the run ended before it could be interrupted")
                if not WINE:  # (Wine ends the program its own way)
                    self.assertEqual(process.returncode, -number, err)
                self.assertEqual(self.read("r.csv"), b"EARLIER RESULTS")
                self.assertEqual(self.read("s.prn"), b"EARLIER SHEETS")
                self.assertEqual(self.names(), ["big.csv", "r.csv", "s.prn"])
        if WINE:
            return
        self.printer_file(sheets=3000)
        self.write("p.pdf", "EARLIER PDF")
        process = subprocess.Popen([*COMMAND, "pdf", "PRN", "-o", "p.pdf"], cwd=self.dir,
                                   env=ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        halfway = self.wait_for_temporaries(process, ["p.pdf"], 200_000)
        process.send_signal(signal.SIGTERM)
        process.communicate(timeout=HANG_LIMIT)
        self.assertTrue(halfway)
        self.assertEqual(process.returncode, -signal.SIGTERM)
        self.assertEqual(self.read("p.pdf"), b"EARLIER PDF")
        self.assertNoTemporaries()

    @posix_only("POSIX pipes and signals")
    def test_a_closed_pipe_ends_the_run_quietly(self):
        self.write("big.csv", case_file(100_000))
        self.write("s.prn", "EARLIER SHEETS")
        for ignored in (False, True):  # SIGPIPE as it comes, and ignored by the parent
            with self.subTest(sigpipe_ignored=ignored):
                trap = "trap '' PIPE; " if ignored else ""
                script = (trap + '"$@" batch big.csv --sheets s.prn 2>err | head -c 100 >out; '
                          'echo "${PIPESTATUS[0]} $(wc -c <out) $(wc -c <err)"')
                shell = ["bash", "-c", script, "pipe"] + COMMAND
                result = subprocess.run(shell, cwd=self.dir, env=ENV, capture_output=True,
                                        timeout=HANG_LIMIT)
                self.assertEqual(result.stdout, b"1 100 0\n", result.stderr)
                self.assertEqual(self.read("s.prn"), b"EARLIER SHEETS")
                self.assertEqual(self.names(), ["big.csv", "err", "out", "s.prn"])
        # At once: the run ends while its case file is still coming (a pipe never closed).
        cases_r, cases_w = os.pipe()
        process = subprocess.Popen([*COMMAND, "batch", "-"], cwd=self.dir, env=ENV,
                                   stdin=cases_r, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        os.close(cases_r)
        fed = {"lines": 0, "gone": False}

        def feed():
            try:
                with os.fdopen(cases_w, "wb") as writer:
                    writer.write(HEADER.encode())
                    while fed["lines"] < 5_000_000:
                        writer.write(CASE.format(i=fed["lines"]).encode() * 100)
                        fed["lines"] += 100
            except BrokenPipeError:
                fed["gone"] = True
        feeder = threading.Thread(target=feed)
        feeder.start()
        process.stdout.read(100)
        process.stdout.close()  # the reader goes away
        process.wait(timeout=HANG_LIMIT)
        feeder.join(HANG_LIMIT)
        self.assertTrue(fed["gone"], "the run read its whole case file after its reader had gone")
        self.assertEqual(process.returncode, 1)
        self.assertEqual(process.stderr.read(), b"")
        process.stderr.close()

    # --- reading bounded

    @posix_only("POSIX pipes")
    def test_a_record_without_end_is_an_error_as_it_passes_1_mib(self):
        cases_r, cases_w = os.pipe()
        process = subprocess.Popen([*COMMAND, "batch", "-", "--format", "jsonl"], cwd=self.dir,
                                   env=ENV, stdin=cases_r, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        os.close(cases_r)
        line = {}

        def feed():
            try:
                with os.fdopen(cases_w, "wb") as writer:
                    writer.write(b'{"tag": "')
                    while "error" not in line:
                        writer.write(b"x" * 65536)
            except BrokenPipeError:
                pass
        feeder = threading.Thread(target=feed)
        feeder.start()
        line["error"] = process.stderr.readline()  # while the line is still coming
        feeder.join(HANG_LIMIT)
        process.wait(timeout=HANG_LIMIT)
        process.stderr.close()
        self.assertEqual(line["error"], b"standard input:1: the record is longer than 1 MiB\n")
        self.assertEqual(process.returncode, 1)

    @posix_only("orifice pdf: no PDF in the Windows program")
    def test_a_printer_file_that_is_no_printout_is_refused_as_it_is_read(self):
        self.write("lines", "x" * (3 << 20))
        result = run(["pdf", "lines", "-o", "p.pdf"], self.dir)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, b"orifice pdf: lines: a page runs past 1 MiB of the file, "
                                        b"without a page eject or 66 line ends (it is no printout "
                                        b"of the calculator)\n")
        self.make_device("zero", 1, 5)  # the zero device, which never ends
        result = run(["pdf", "zero", "-o", "p.pdf"], self.dir)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr,
                         b"orifice pdf: zero: not Shift-JIS or UTF-8 text (byte 0x00 at offset 0)\n")
        self.assertEqual(self.names(), ["lines", "zero"])

    @posix_only("orifice pdf: no PDF in the Windows program")
    def test_a_printer_file_whose_name_is_not_utf8(self):
        self.printer_file(sheets=1)
        name = b"\x88\xf3\x8e\x9a.prn"  # Shift-JIS bytes in the file's name
        os.rename(self.path("PRN"), os.path.join(os.fsencode(self.dir), name))
        # No TAG on the page: the title is the file's name, its bad bytes replaced.
        with open(os.path.join(os.fsencode(self.dir), name), "r+b") as f:
            data = f.read().replace(b"FT-0", b"    ")
            f.seek(0)
            f.write(data)
        result = subprocess.run([*COMMAND, "pdf", name, "-o", "p.pdf"], cwd=self.dir, env=ENV,
                                capture_output=True, timeout=HANG_LIMIT)
        self.assertEqual(result.returncode, 0, result.stderr)
        if shutil.which("pdfinfo"):
            info = subprocess.run(["pdfinfo", "p.pdf"], cwd=self.dir, capture_output=True).stdout
            self.assertRegex(info.decode(), r"Title: +\ufffd+\.prn\n")

    # --- the Windows device names

    def test_windows_device_names_are_written_in_place(self):
        if not WINE:
            self.skipTest("the Windows program")
        os.mkdir(self.path("sub"))
        self.write("a.csv", case_file(2))
        for args in (["-o", "NUL"], ["-o", "nul.csv"], ["--sheets", "sub\\NUL.txt"],
                     ["-o", "NUL", "--sheets", "nul.prn"], ["-o", "r.csv", "--sheets", "Nul"]):
            with self.subTest(args=args):
                result = run(["batch", "a.csv", *args], self.dir)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(self.names("sub"), [])
        self.assertEqual(self.names(), ["a.csv", "r.csv", "sub"])


if __name__ == "__main__":
    if sys.argv[1] == "--wine":  # a Windows program, run under this Wine
        WINE = sys.argv.pop(2)
        sys.argv.pop(1)
        ENV = dict(os.environ, WINEDEBUG="-all")
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    COMMAND = [WINE, PROGRAM] if WINE else [PROGRAM]
    unittest.main(verbosity=2)
