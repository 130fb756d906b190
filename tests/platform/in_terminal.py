#!/usr/bin/env python3
"""A Windows program run under Wine in a terminal of its own (a pseudo-terminal), where Wine
gives it a console as Windows gives one to a program started by a double click: a console
made for it alone, whose screen it can read back. What the terminal shows is Wine's drawing
of that console, in UTF-8.

As a script: runs the program (a test program of the console) in such a terminal and exits
with its exit status, showing what the terminal showed when that is not 0.

Usage: in_terminal.py WINE PROGRAM [ARGS...]
"""
import fcntl
import os
import re
import select
import struct
import subprocess
import sys
import termios
import time
import tty

# What Wine writes to draw the console: escape sequences (CSI, OSC), and the CR of its lines.
CURSOR_RIGHT = re.compile(rb"\x1b\[([0-9]*)C")
DRAWING = re.compile(rb"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b[()][0-9A-Za-z]|\x1b[=>78]")


class Terminal:
    """A program in a pseudo-terminal of COLUMNS x ROWS, its controlling terminal."""

    def __init__(self, command, env=None, cwd=None, columns=100, rows=40):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        # Raw from the start: a key sent before Wine has set the terminal up reaches it as it
        # was typed (a CR stays a CR), not as the line discipline would make it.
        tty.setraw(slave)
        self.master = master
        self.output = b""

        def controlling_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=slave,
                                        env=env, cwd=cwd, start_new_session=True,
                                        preexec_fn=controlling_terminal)
        os.close(slave)

    def _read(self, seconds):
        ready, _, _ = select.select([self.master], [], [], seconds)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:  # the program has ended and closed the terminal
            return False
        self.output += data
        return bool(data)

    def text(self):
        """What was shown so far, without the drawing's escape sequences and CRs; a move of
        the cursor to the right (over blanks) as the blanks."""
        moved = CURSOR_RIGHT.sub(lambda m: b" " * int(m.group(1) or b"1"), self.output)
        return DRAWING.sub(b"", moved).replace(b"\r", b"").decode("utf-8", "replace")

    def wait_for(self, wanted, seconds=60):
        """True once `wanted` has been shown, False when it is not within `seconds`."""
        end = time.monotonic() + seconds
        while wanted not in self.text():
            left = end - time.monotonic()
            if left <= 0:
                return False
            if not self._read(min(left, 0.5)) and self.process.poll() is not None:
                return wanted in self.text()
        return True

    def send(self, data):
        os.write(self.master, data.encode("utf-8") if isinstance(data, str) else data)

    def running_after(self, seconds):
        """True when the program has not ended within `seconds` (what it shows is kept)."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.process.poll() is not None:
                return False
            self._read(0.1)
        return self.process.poll() is None

    def wait(self, seconds=120):
        """The exit status; None when the program has not ended within `seconds`."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self._read(0.1)
            if self.process.poll() is not None:
                while self._read(0.1):
                    pass
                return self.process.returncode
        return None

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.master)


def main(argv):
    wine, program, args = argv[0], os.path.abspath(argv[1]), argv[2:]
    terminal = Terminal([wine, program, *args], env=dict(os.environ, WINEDEBUG="-all"))
    status = terminal.wait(600)
    terminal.close()
    if status != 0:
        print(terminal.text())
        print(f"exit status {status}" if status is not None else "the program did not end")
    return 1 if status is None else status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
