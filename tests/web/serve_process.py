"""The program's web server as a process for the end-to-end tests: `orifice serve --port 0`
started in a folder of its own (under Wine for a Windows program), its address read from its
first line, and stopped again.
"""
import os
import re
import signal
import subprocess
import threading

URL = re.compile(rb"orifice serve: the calculator is at (http://[^ ]+/) ")


class Server:
    """A running `orifice serve`; `url` is its page, `port` its port."""

    def __init__(self, command, cwd, args=(), env=None, timeout=60, port=0):
        self.process = subprocess.Popen([*command, "serve", "--port", str(port), *args], cwd=cwd, env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.stderr = b""
        self._stderr_reader = threading.Thread(target=self._read_stderr, daemon=True)
        self._stderr_reader.start()
        first = self._first_line(timeout)
        match = URL.match(first)
        if not match:
            self.process.kill()
            self.process.wait()
            raise RuntimeError(f"orifice serve did not start: {first!r} {self.stderr!r}")
        self.stdout = b""
        self._stdout_reader = threading.Thread(target=self._read_stdout, daemon=True)
        self._stdout_reader.start()
        self.url = match.group(1).decode()
        self.port = int(self.url.rsplit(":", 1)[1].rstrip("/"))
        self.host = self.url[len("http://"):].rsplit(":", 1)[0]

    def _read_stderr(self):
        for line in self.process.stderr:
            self.stderr += line

    def _read_stdout(self):
        for line in self.process.stdout:
            self.stdout += line

    def _first_line(self, timeout):
        lines = []
        reader = threading.Thread(target=lambda: lines.append(self.process.stdout.readline()), daemon=True)
        reader.start()
        reader.join(timeout)
        return lines[0] if lines else b""

    def signal(self, number):
        self.process.send_signal(number)

    def wait(self, timeout):
        """The exit status once the server has ended (subprocess.TimeoutExpired if it does
        not); then `stdout` holds what it wrote after its first line, `stderr` all it wrote."""
        status = self.process.wait(timeout)
        self._stdout_reader.join(5)
        self._stderr_reader.join(5)
        return status

    def stop(self):
        """Ends the server: SIGTERM, then a kill if it does not end."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for stream in (self.process.stdout, self.process.stderr):
            try:
                stream.close()
            except OSError:
                pass


def environment(wine):
    return dict(os.environ, WINEDEBUG="-all") if wine else None
