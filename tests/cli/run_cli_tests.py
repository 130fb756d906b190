#!/usr/bin/env python3
"""The command lines of the program as a person meets them: the help of the top level and of
every command it lists, their versions and misuses; the manual page written from them; what
an install puts where.

Usage: run_cli_tests.py [--wine WINE] PROGRAM [--man-page ORIFICE_1] [--install BUILD_DIR]

The commands are the ones the top level's help lists under "Commands:", and every option is
read from each command's own help, so an option added to a command is checked here (within
80 columns, in the manual page) with nothing to change.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

WINE = None
PROGRAM = None
MAN_PAGE = None
BUILD_DIR = None
ENV = dict(os.environ, LC_ALL="C.UTF-8")
VERSION = b"orifice 4.61\n"


def run(args, **kwargs):
    command = [WINE, PROGRAM] if WINE else [PROGRAM]
    return subprocess.run([*command, *args], capture_output=True, env=ENV, stdin=subprocess.DEVNULL,
                          timeout=60, **kwargs)


def commands():
    """The top level (an empty list) and every command its help lists."""
    listed = run(["--help"]).stdout.decode("ascii")
    section = listed.split("\nCommands:\n", 1)[1].split("\n\n", 1)[0]
    return [[]] + [[line.split()[0]] for line in section.splitlines() if line.startswith("  ")]


def options(help_text):
    """Every option name in the terms of a help: "-o", "--output", ..."""
    names = set()
    for line in help_text.splitlines():
        term = re.match(r"^ {2,6}(-\S.*?)(?:  |$)", line)
        if term:
            names.update(re.findall(r"(?<![\w-])--?[A-Za-z0-9][\w-]*", term.group(1)))
    return names


class HelpTest(unittest.TestCase):
    def test_every_command_has_a_gnu_help_and_the_version(self):
        listed = commands()
        self.assertIn(["batch"], listed)
        self.assertIn(["serve"], listed)
        self.assertEqual(["pdf"] in listed, not WINE)  # the Windows program makes no PDF
        for command in listed:
            with self.subTest(command=command):
                helped = run([*command, "--help"])
                self.assertEqual(helped.returncode, 0, helped.stderr)
                self.assertEqual(helped.stderr, b"")
                self.assertEqual(run([*command, "-h"]).stdout, helped.stdout)
                text = helped.stdout.decode("ascii")  # ASCII only: any terminal reads it
                self.assertTrue(text.startswith("Usage: orifice " + " ".join(command)), text)
                self.assertTrue(text.endswith("\n"))
                for line in text.splitlines():
                    self.assertLessEqual(len(line), 80, line)
                    self.assertEqual(line, line.rstrip(), "a blank at the end of a line")
                self.assertRegex(text, r"\n  -h, --help +show this help and exit\n")
                self.assertRegex(text, r"\n      --version +show the program's name")
                statuses = text.split("\nExit status:\n", 1)[1]
                self.assertRegex(statuses, r"^  0   \S")
                self.assertRegex(statuses, r"\n  2   \S")
                # A file's value is FILE, never TEXT or another of CLI11's own names.
                self.assertNotRegex(text, r"=(TEXT|INT|UINT|FLOAT)\b")
                versioned = run([*command, "--version"])
                self.assertEqual((versioned.returncode, versioned.stdout), (0, VERSION))

    def test_a_misuse_names_the_command_and_its_help(self):
        for command in commands():
            with self.subTest(command=command):
                misused = run([*command, "--bogus"])
                self.assertEqual(misused.returncode, 2)
                self.assertEqual(misused.stdout, b"")
                name = " ".join(["orifice", *command])
                message = misused.stderr.decode()
                self.assertTrue(message.startswith(name + ": "), message)
                # What was typed, or the option the command cannot do without (pdf's -o).
                self.assertRegex(message, r"--bogus|--output is required")
                self.assertTrue(message.endswith(f"\nTry '{name} --help' for more information.\n"))

    def test_encodings_have_one_name_in_every_help(self):
        for command in commands():
            text = run([*command, "--help"]).stdout.decode("ascii")
            for line in re.findall(r"--\S*encoding=ENCODING.*(?:\n {28}.*)*", text):
                # The values named: auto, utf-8, cp932 (the others are synonyms).
                self.assertNotRegex(line, r"\b(sjis|utf8|shift-jis)\b", line)

    def test_the_template_goes_to_the_file_of_o(self):
        with tempfile.TemporaryDirectory() as folder:
            template = run(["batch", "--template"]).stdout
            self.assertTrue(template.startswith(b"tag,"))
            path = os.path.join(folder, "index.csv")
            with open(path, "wb") as f:
                f.write(b"EARLIER\n")
            written = run(["batch", "--template", "-o", "index.csv"], cwd=folder)
            self.assertEqual((written.returncode, written.stdout, written.stderr), (0, b"", b""))
            with open(path, "rb") as f:
                self.assertEqual(f.read(), template)
            self.assertEqual(os.listdir(folder), ["index.csv"])  # no temporary file left
            refused = run(["batch", "--template", "-o", "no-folder/index.csv"], cwd=folder)
            self.assertEqual(refused.returncode, 2)
            self.assertTrue(refused.stderr.startswith(b"orifice batch: no-folder/index.csv: "))


class TerminalInputTest(unittest.TestCase):
    @unittest.skipIf("--wine" in sys.argv, "a terminal of Linux")
    def test_batch_says_it_reads_from_the_terminal_and_a_pipe_gets_no_note(self):
        import pty
        template = run(["batch", "--template"]).stdout
        master, slave = pty.openpty()
        try:
            process = subprocess.Popen([PROGRAM, "batch"], stdin=slave, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, env=ENV)
            os.close(slave)
            os.write(master, template.replace(b"\r\n", b"\n") + b"\x04")  # the cases, Ctrl-D
            out, err = process.communicate(timeout=60)
        finally:
            os.close(master)
        self.assertEqual(process.returncode, 0, err)
        self.assertTrue(err.startswith(b"orifice batch: reading the case file from the terminal; "
                                       b"end it with Ctrl-D"), err)
        self.assertIn(b"\n2,ok,", out)
        piped = subprocess.run([PROGRAM, "batch"], input=template, capture_output=True, env=ENV)
        # From a pipe: no note, only the run's summary (its time left out).
        self.assertEqual(piped.returncode, 0, piped.stderr)
        self.assertRegex(piped.stderr, rb"\A1 case: 1 sized; \d+\.\d\d s\n\Z")
        self.assertEqual(piped.stdout, out)


@unittest.skipUnless(MAN_PAGE or "--man-page" in sys.argv, "no manual page given")
class ManPageTest(unittest.TestCase):
    def rendered(self):
        if not shutil.which("man"):
            self.skipTest("no man")
        shown = subprocess.run(["man", "-P", "cat", "-l", MAN_PAGE], capture_output=True,
                               env=dict(ENV, MANWIDTH="80", MAN_KEEP_FORMATTING=""))
        self.assertEqual(shown.returncode, 0, shown.stderr)
        text = shown.stdout.decode("utf-8")
        # groff's minus and hyphens, as typed.
        return re.sub("[\u2010\u2011\u2212]", "-", text)

    def test_man_renders_without_a_warning(self):
        text = self.rendered()
        self.assertTrue(text.startswith("ORIFICE(1)"), text[:200])
        for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "SEE ALSO"):
            self.assertRegex(text, rf"\n{heading}\n")
        if shutil.which("groff"):
            checked = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", MAN_PAGE],
                                     capture_output=True)
            self.assertEqual((checked.returncode, checked.stderr), (0, b""))

    def test_the_page_holds_every_option_of_every_command(self):
        text = self.rendered()
        for command in commands():
            helped = run([*command, "--help"]).stdout.decode("ascii")
            if command:
                self.assertRegex(text, rf"\nORIFICE {command[0].upper()}\n")
                section = text.split(f"\nORIFICE {command[0].upper()}\n", 1)[1]
                section = re.split(r"\n(?:ORIFICE [A-Z]+|SEE ALSO)\n", section, maxsplit=1)[0]
            else:
                section = text.split("\nORIFICE ", 1)[0]
            names = options(helped)
            self.assertIn("--help", names)
            for name in names:
                self.assertRegex(section, rf"(?<![\w-]){re.escape(name)}(?![\w-])",
                                 f"{name} of {command} is not in its section of the page")


@unittest.skipUnless(BUILD_DIR or "--install" in sys.argv, "no build given")
class InstallTest(unittest.TestCase):
    def test_cmake_install_puts_the_program_its_page_and_the_docs_in_place(self):
        with tempfile.TemporaryDirectory() as stage:
            for how in (["--prefix", os.path.join(stage, "p")], []):
                env = dict(ENV) if how else dict(ENV, DESTDIR=os.path.join(stage, "d"))
                done = subprocess.run(["cmake", "--install", BUILD_DIR, *how], capture_output=True,
                                      env=env)
                self.assertEqual(done.returncode, 0, done.stderr)
            prefix = os.path.join(stage, "p")
            self.assertEqual(subprocess.run([os.path.join(prefix, "bin", "orifice"), "--version"],
                                            capture_output=True).stdout, VERSION)
            with open(os.path.join(prefix, "share", "man", "man1", "orifice.1"), "rb") as f, \
                    open(MAN_PAGE or os.path.join(BUILD_DIR, "orifice.1"), "rb") as built:
                self.assertEqual(f.read(), built.read())
            docs = os.path.join(prefix, "share", "doc", "orifice")
            self.assertIn("README.md", os.listdir(docs))
            self.assertIn("batch.md", os.listdir(os.path.join(docs, "docs")))
            # DESTDIR: the same files below the staging folder, at the configured prefix.
            staged = [os.path.relpath(os.path.join(d, f), os.path.join(stage, "d"))
                      for d, _, files in os.walk(os.path.join(stage, "d")) for f in files]
            self.assertTrue(any(path.endswith("bin/orifice") for path in staged), staged)
            self.assertTrue(any(path.endswith("share/man/man1/orifice.1") for path in staged))


if __name__ == "__main__":
    args = sys.argv[1:]
    if args[:1] == ["--wine"]:
        WINE = args[1]
        args = args[2:]
        ENV["WINEDEBUG"] = "-all"
    PROGRAM = os.path.abspath(args.pop(0))
    while args and args[0] in ("--man-page", "--install"):
        if args[0] == "--man-page":
            MAN_PAGE = os.path.abspath(args[1])
        else:
            BUILD_DIR = os.path.abspath(args[1])
        args = args[2:]
    sys.argv = [sys.argv[0], *args]
    unittest.main(verbosity=2)
