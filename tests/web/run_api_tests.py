#!/usr/bin/env python3
"""End-to-end tests of `orifice serve`'s API over a real socket: the program started on a free
port of 127.0.0.1, a table of good and bad requests, its answers compared byte for byte with
what `orifice batch` writes for the same cases, sixteen clients at once against one at a
time, the limits, and the ends of a run (a signal, a port in use).

Usage: run_api_tests.py [--wine WINE] PROGRAM     (--wine: a Windows program, run under Wine)
"""
import http.client
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve_process  # noqa: E402

PROGRAM = None
WINE = None
COMMAND = None
ENV = None

HEADER = ("tag,serial,fluid,taps,q_max [{unit}],q_avg [{unit}],rho,rho_ref,t,p,viscosity,"
          "pipe_material,plate_material,d_pipe,dp")
# Cases over every tap type and both flow units, the warnings of a pipe too small, a CP932
# text, a failed cell.
CASES_M3H = [
    "FT-301,J-2026-003,HOT WATER,2,20,15,971.8,1000,80,5,0.355,2,6,77.9,1000",
    "FT-101,J-2026-001,WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,2500",
    "FT-601,J-2026-006,SYRUP,4,36,27,1000,1000,20,2,31.9,1,1,50,2500",
    "FT-401,MEOH-LINE-2026-12-20-ABCD,Aメタノール（工業用）,3,1.2,0.9,810,792,-10,0.8,0.8,4,6,27.2,1200",
    'FT-102,J-2026-001,WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,"2,500"',
    "FT-103,J-2026-001,BRINE,flange,120,90,1180,1185,-5,3.5,2.1,SUS316,6,154.1,4900",
]
CASE_KLH = "ＦＩＣ－２０１,J-2026-002,純水,4,12,9,998.2,1000,20,1.5,1.002,7,7,52.7,3000"

EXAMPLE = {"tag": "FT-101", "serial": "J-2026-001", "fluid": "WATER", "taps": "corner", "q_max": 50,
           "q_avg": 37.5, "rho": 992.2, "rho_ref": 1000, "t": 40, "p": 3, "viscosity": 0.656,
           "pipe_material": "SS41P", "plate_material": "SUS304", "d_pipe": 102.3, "dp": 2500}


def csv_file(rows, unit="m3/h"):
    return (HEADER.format(unit=unit) + "\n" + "".join(r + "\n" for r in rows)).encode("utf-8")


def case_objects():
    """The cases as JSON case objects (texts as the file holds them), one a case."""
    names = HEADER.format(unit="m3/h").split(",")
    objects = []
    for row in CASES_M3H:
        cells = next(iter(__import__("csv").reader([row])))
        objects.append(dict(zip(names, cells)))
    return objects


def run_batch(cwd, args, stdin=None):
    return subprocess.run([*COMMAND, "batch", *args], cwd=cwd, input=stdin, capture_output=True, env=ENV)


class Client:
    """One keep-alive connection to the server."""

    def __init__(self, server, timeout=60):
        self.server = server
        self.connection = http.client.HTTPConnection(server.host.strip("[]"), server.port, timeout=timeout)

    def request(self, method, path, body=None, headers=None):
        headers = dict(headers or {})
        headers.setdefault("Host", f"127.0.0.1:{self.server.port}")
        self.connection.request(method, path, body=body, headers=headers)
        response = self.connection.getresponse()
        return response, response.read()

    def close(self):
        self.connection.close()


def raw_exchange(port, data, read_until_close=True, timeout=30):
    """Sends `data` on a new connection and reads the answer until the server closes it."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        try:
            s.sendall(data)
        except (BrokenPipeError, ConnectionResetError):
            pass
        chunks = []
        while True:
            try:
                chunk = s.recv(65536)
            except (ConnectionResetError, socket.timeout):
                break
            if not chunk:
                break
            chunks.append(chunk)
            if not read_until_close and b"\r\n\r\n" in b"".join(chunks):
                break
        return b"".join(chunks)


class ApiTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="orifice-serve-")
        cls.dir = cls.tmp.name
        cls.server = serve_process.Server(COMMAND, cls.dir, env=ENV)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.tmp.cleanup()

    def setUp(self):
        self.client = Client(self.server)

    def tearDown(self):
        self.client.close()

    def write(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def post(self, path, body, content_type="application/json", headers=None):
        headers = dict(headers or {}, **{"Content-Type": content_type})
        if isinstance(body, (dict, list)):
            body = json.dumps(body, ensure_ascii=False).encode()
        return self.client.request("POST", path, body, headers)

    def assertError(self, response, body, status, field):
        self.assertEqual(response.status, status, body)
        self.assertEqual(response.getheader("Content-Type"), "application/json")
        error = json.loads(body)["error"]
        self.assertEqual(error["status"], status)
        self.assertEqual(error["field"], field, body)
        # Never an internal path, a trace or the name of a source file.
        for leak in (os.path.dirname(PROGRAM), ".cpp", "std::", "what():", "terminate"):
            self.assertNotIn(leak, error["message"])
        return error

    def test_a_table_of_requests(self):
        port = self.server.port
        size = json.dumps(EXAMPLE).encode()
        # (method, path, headers, body, status, field, content type)
        table = [
            ("GET", "/", {}, None, 200, None, "text/html; charset=utf-8"),
            ("GET", "/app.js", {}, None, 200, None, "text/javascript; charset=utf-8"),
            ("GET", "/app.css", {}, None, 200, None, "text/css; charset=utf-8"),
            ("GET", "/favicon.svg", {}, None, 200, None, "image/svg+xml"),
            ("GET", "/api/v1/info", {}, None, 200, None, "application/json"),
            ("GET", "/api/v1/template", {}, None, 200, None, "application/json"),
            ("GET", "/api/v1/template.csv", {}, None, 200, None, "text/csv; charset=utf-8"),
            ("GET", "/api/v1/materials", {}, None, 200, None, "application/json"),
            ("GET", "/api/v1/info", {"Host": f"localhost:{port}"}, None, 200, None, "application/json"),
            ("POST", "/api/v1/size", {"Content-Type": "application/json"}, size, 200, None, "application/json"),
            ("POST", "/api/v1/size", {"Content-Type": "application/json", "Origin": f"http://localhost:{port}"},
             size, 200, None, "application/json"),
            ("POST", "/api/v1/batch", {"Content-Type": "text/csv"}, csv_file(CASES_M3H), 200, None,
             "application/x-ndjson"),
            ("GET", "/api/v1/info", {"Host": f"evil.example:{port}"}, None, 400, "Host", None),
            ("GET", "/api/v1/info", {"Host": f"127.0.0.1:{port + 1}"}, None, 400, "Host", None),
            ("POST", "/api/v1/size", {"Content-Type": "application/json", "Origin": "http://evil.example"},
             size, 403, "Origin", None),
            ("GET", "/etc/passwd", {}, None, 404, None, None),
            ("GET", "/api/v1/size/../info", {}, None, 404, None, None),
            ("POST", "/api/v1/info", {"Content-Type": "application/json"}, b"{}", 405, None, None),
            ("GET", "/api/v1/size", {}, None, 405, None, None),
            ("OPTIONS", "/api/v1/size", {"Origin": "http://evil.example",
                                         "Access-Control-Request-Method": "POST"}, None, 405, None, None),
            ("POST", "/api/v1/size", {"Content-Type": "text/plain"}, size, 415, "Content-Type", None),
            ("POST", "/api/v1/size", {}, size, 415, "Content-Type", None),
            ("POST", "/api/v1/batch", {"Content-Type": "text/csv; charset=koi8-r"}, b"tag\n", 415,
             "Content-Type", None),
            ("POST", "/api/v1/batch?format=xlsx", {"Content-Type": "text/csv"}, b"tag\n", 400, "format", None),
            ("POST", "/api/v1/size", {"Content-Type": "application/json"},
             size.replace(b'"dp": 2500', b'"dp": "2,500"'), 400, "dp", None),
            ("POST", "/api/v1/batch", {"Content-Type": "text/csv"}, b"tag,colour\nA,red\n", 400, None, None),
        ]
        for method, path, headers, body, status, field, content_type in table:
            with self.subTest(method=method, path=path, headers=headers):
                response, answer = self.client.request(method, path, body, headers)
                if status >= 400:
                    self.assertError(response, answer, status, field)
                else:
                    self.assertEqual(response.status, status, answer)
                    self.assertEqual(response.getheader("Content-Type"), content_type)
                self.assertIn("default-src 'none'", response.getheader("Content-Security-Policy"))
                self.assertIsNone(response.getheader("Access-Control-Allow-Origin"))
                if status == 405:
                    self.assertIn(response.getheader("Allow"), ("POST", "GET, HEAD"))
                # A refused request closes its connection (its body may be unread); the next
                # request goes on a new one.
                if response.getheader("Connection", "").lower() == "close":
                    self.client.close()
                    self.client = Client(self.server)

    def test_the_page_is_one_embedded_page_of_its_own_files(self):
        response, page = self.client.request("GET", "/")
        self.assertEqual(response.status, 200)
        text = page.decode("utf-8")
        self.assertIn('<script src="/app.js" defer></script>', text)
        self.assertNotIn("<script>", text)  # no inline script
        self.assertNotIn("style=", text)
        for address in ("http://", "https://", "//fonts", "//cdn"):
            self.assertNotIn(address, text.replace('xmlns="http://www.w3.org/', ""))
        _, script = self.client.request("GET", "/app.js")
        self.assertNotIn("https://", script.decode())
        self.assertNotIn("eval(", script.decode())
        # HEAD: the head of the GET, no body.
        head, body = self.client.request("HEAD", "/")
        self.assertEqual(head.status, 200)
        self.assertEqual(int(head.getheader("Content-Length")), len(page))
        self.assertEqual(body, b"")

    def test_the_template_is_the_batch_template(self):
        _, csv_bytes = self.client.request("GET", "/api/v1/template.csv")
        template = run_batch(self.dir, ["--template"])
        self.assertEqual(csv_bytes, template.stdout)
        _, document = self.client.request("GET", "/api/v1/template")
        document = json.loads(document)
        self.assertEqual(document["csv"].encode(), template.stdout)
        header = template.stdout.decode().splitlines()[0].split(",")
        self.assertEqual([c["name"] + (f" [{c['units'][0]}]" if c["units"] else "") for c in document["columns"]],
                         header)
        example = template.stdout.decode().splitlines()[1].split(",")
        self.assertEqual([c["example"] for c in document["columns"]], example)
        _, materials = self.client.request("GET", "/api/v1/materials")
        materials = json.loads(materials)["materials"]
        self.assertEqual([m["code"] for m in materials], list(range(1, 10)))
        self.assertEqual(materials[0]["designation"], "SS41P")

    def test_results_and_sheets_are_those_of_the_batch(self):
        for name, data, content_type in (
                ("m3h.csv", csv_file(CASES_M3H), "text/csv"),
                ("cp932.csv", (HEADER.format(unit="kl/h") + "\n" + CASE_KLH + "\n").encode("cp932"), "text/csv"),
                ("cases.json", json.dumps(case_objects(), ensure_ascii=False, indent=1).encode(), "application/json"),
                ("cases.jsonl", b"".join(json.dumps(o).encode() + b"\n" for o in case_objects()),
                 "application/x-ndjson")):
            with self.subTest(file=name):
                self.write(name, data)
                batch = run_batch(self.dir, [name, "-o", name + ".jsonl", "--sheets", name + ".prn"])
                self.assertIn(batch.returncode, (0, 1), batch.stderr)
                for fmt in ("jsonl", "json", "csv"):
                    run_batch(self.dir, [name, "-o", f"{name}.{fmt}"])
                    response, answer = self.post(f"/api/v1/batch?format={fmt}", data, content_type)
                    self.assertEqual(response.status, 200, answer)
                    self.assertEqual(response.getheader("Transfer-Encoding"), "chunked")
                    self.assertEqual(answer, self.read(f"{name}.{fmt}"), fmt)
                response, sheets = self.post("/api/v1/sheets", data, content_type)
                self.assertEqual(response.status, 200)
                self.assertEqual(sheets, self.read(name + ".prn"))
        # The encoding named in the Content-Type, as --encoding names it.
        data = (HEADER.format(unit="kl/h") + "\n" + CASE_KLH + "\n").encode("cp932")
        _, told = self.post("/api/v1/batch", data, "text/csv; charset=Shift_JIS")
        self.assertEqual(told, self.read("cp932.csv.jsonl"))
        _, wrong = self.post("/api/v1/batch", data, "text/csv; charset=utf-8")
        self.assertEqual(json.loads(wrong)["status"], "error")
        self.assertIn("not UTF-8", json.loads(wrong)["error"])

    def test_one_case_is_the_batch_record_with_its_sheet(self):
        for i, case in enumerate(case_objects() + [EXAMPLE]):
            with self.subTest(case=case["tag"]):
                body = json.dumps(case, ensure_ascii=False).encode()
                self.write(f"one{i}.json", body)
                batch = run_batch(self.dir, [f"one{i}.json", "-o", f"one{i}.jsonl", "--sheets", f"one{i}.prn"])
                line = self.read(f"one{i}.jsonl")
                response, answer = self.post("/api/v1/size", body)
                record = json.loads(line)
                if record["status"] == "error":
                    error = self.assertError(response, answer, 400, "dp")
                    self.assertEqual(error["message"], record["error"])
                    self.assertEqual(error["line"], record["line"])
                    continue
                # Sized (or sized without a solution, which the record says): the batch's
                # record, byte for byte, and then the sheet and the page.
                self.assertEqual(response.status, 200, answer)
                cut = answer.index(b',"sheet":[')
                self.assertEqual(answer[:cut] + b"}\n", line)
                document = json.loads(answer)
                # The printed page: from the head's first line down to the page eject.
                printed = self.read(f"one{i}.prn").decode("cp932").split("\f")[0]
                lines = [l.rstrip(" ") for l in printed.split("\r\n")]
                while lines and not lines[-1]:
                    lines.pop()
                self.assertEqual(document["sheet"], lines)
                self.assertEqual(len(document["page"]["transmitter"]["rows"]), 11)
                _, sheet = self.post("/api/v1/sheets", body)
                self.assertEqual(sheet, self.read(f"one{i}.prn"))
        # A bore that is no orifice in its pipe: the rating's error, beside d20.
        rated = dict(EXAMPLE, d20=150)
        del rated["dp"]
        response, answer = self.post("/api/v1/size", rated)
        error = self.assertError(response, answer, 400, "d20")
        self.assertIn("the bore d20 = 150 mm is no orifice in this pipe", error["message"])

    def test_the_pdf_is_the_batchs_or_a_clear_error(self):
        _, info = self.client.request("GET", "/api/v1/info")
        body = csv_file(CASES_M3H)
        response, answer = self.post("/api/v1/pdf?date=2026-01-31&project=Line+7", body, "text/csv")
        if not json.loads(info)["pdf"]:
            error = self.assertError(response, answer, 501, None)
            self.assertIn("no PDF", error["message"])
            return
        self.assertEqual(response.status, 200, answer[:300])
        self.assertEqual(response.getheader("Content-Type"), "application/pdf")
        self.write("web.pdf", answer)
        self.write("m3h.csv", body)
        batch = run_batch(self.dir, ["m3h.csv", "-o", "r.csv", "--pdf", "batch.pdf", "--date", "2026-01-31",
                                     "--project", "Line 7"])
        self.assertEqual(batch.returncode, 1, batch.stderr)  # the failed cell
        text = [subprocess.run(["pdftotext", "-layout", n, "-"], cwd=self.dir, capture_output=True, check=True).stdout
                for n in ("web.pdf", "batch.pdf")]
        self.assertEqual(text[0], text[1])
        pages = [subprocess.run(["pdfinfo", n], cwd=self.dir, capture_output=True, check=True).stdout
                 for n in ("web.pdf", "batch.pdf")]
        self.assertRegex(pages[0], rb"\nPages: +5\n")
        self.assertEqual([l for l in pages[0].splitlines() if l.startswith((b"Pages", b"Title"))],
                         [l for l in pages[1].splitlines() if l.startswith((b"Pages", b"Title"))])

    def test_sixteen_clients_at_once_get_what_one_gets(self):
        requests = []
        for dp in range(1000, 1048):
            case = dict(EXAMPLE, dp=dp, taps=dp % 4 + 1)
            path = ("/api/v1/size", "/api/v1/sheets", "/api/v1/batch?format=csv")[dp % 3]
            requests.append((path, json.dumps(case).encode()))
        serial = [self.post(path, body)[1] for path, body in requests]
        results = [[None] * len(requests) for _ in range(16)]
        failures = []

        def client(k):
            try:
                c = Client(self.server)
                for i in range(len(requests)):
                    path, body = requests[(i + k) % len(requests)]
                    response, answer = c.request("POST", path, body, {"Content-Type": "application/json"})
                    results[k][(i + k) % len(requests)] = answer
                c.close()
            except Exception as e:  # noqa: BLE001  (reported below)
                failures.append(repr(e))

        threads = [threading.Thread(target=client, args=(k,)) for k in range(16)]
        for t in threads:
            t.start()
        for t in threads:
            t.join(120)
        self.assertEqual(failures, [])
        for k in range(16):
            self.assertEqual(results[k], serial, k)

    def test_keep_alive_serves_many_requests_on_one_connection(self):
        body = json.dumps(EXAMPLE).encode()
        for _ in range(50):
            response, _ = self.post("/api/v1/size", body)
            self.assertEqual(response.status, 200)
            self.assertNotEqual(response.getheader("Connection", "").lower(), "close")

    def test_a_long_index_is_streamed(self):
        rows = [f"FT-{i},J,W,{i % 4 + 1},50,37.5,992.2,1000,40,3,0.656,1,6,102.3,{1000 + i % 2000}"
                for i in range(10000)]
        response, answer = self.post("/api/v1/batch", csv_file(rows), "text/csv")
        self.assertEqual(response.status, 200)
        self.assertEqual(response.getheader("Transfer-Encoding"), "chunked")
        lines = answer.decode().splitlines()
        self.assertEqual(len(lines), 10000)
        self.assertEqual([json.loads(l)["line"] for l in lines[:3]], [2, 3, 4])

    def test_limits_of_a_request(self):
        port = self.server.port
        host = f"Host: 127.0.0.1:{port}\r\n".encode()
        # A body over 32 MiB by its Content-Length: refused before it is sent.
        answer = raw_exchange(port, b"POST /api/v1/batch HTTP/1.1\r\n" + host +
                              b"Content-Type: text/csv\r\nContent-Length: 40000000\r\n\r\n")
        self.assertTrue(answer.startswith(b"HTTP/1.1 413 "), answer[:200])
        self.assertIn(b'"status":413', answer)
        # ... and a chunked one that grows over it while it is read.
        chunk = b"x" * (1 << 20)
        data = (b"POST /api/v1/batch HTTP/1.1\r\n" + host + b"Content-Type: text/csv\r\n"
                b"Transfer-Encoding: chunked\r\n\r\n" + (b"100000\r\n" + chunk + b"\r\n") * 33 + b"0\r\n\r\n")
        answer = raw_exchange(port, data, timeout=300 if WINE else 30)  # Wine's sockets are slow
        self.assertTrue(answer.startswith(b"HTTP/1.1 413 "), answer[:200])
        # A head over 16 KiB.
        answer = raw_exchange(port, b"GET / HTTP/1.1\r\n" + host + b"X-Filler: " + b"y" * 20000 + b"\r\n\r\n")
        self.assertTrue(answer.startswith(b"HTTP/1.1 431 "), answer[:200])
        # No HTTP at all.
        answer = raw_exchange(port, b"HELLO\r\n\r\n")
        self.assertTrue(answer.startswith(b"HTTP/1.1 400 "), answer[:200])
        self.assertIn(b'"status":400', answer)

    def test_a_client_that_says_nothing_is_let_go(self):
        # The server answers everyone else meanwhile; it closes the silent connection itself
        # (after its request time), which this test does not wait for.
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=5) as silent:
            silent.sendall(b"POST /api/v1/size HTTP/1.1\r\n")
            response, _ = self.client.request("GET", "/api/v1/info")
            self.assertEqual(response.status, 200)


class RunTest(unittest.TestCase):
    """The ends of a run: a port in use, a signal, --host and --open."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="orifice-serve-run-")
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def test_a_port_in_use_is_a_clear_error(self):
        server = serve_process.Server(COMMAND, self.dir, env=ENV)
        try:
            second = subprocess.run([*COMMAND, "serve", "--port", str(server.port)], cwd=self.dir,
                                    capture_output=True, env=ENV, timeout=60)
            self.assertEqual(second.returncode, 2)
            self.assertEqual(second.stdout, b"")
            self.assertIn(f"port {server.port} of 127.0.0.1 is in use".encode(), second.stderr)
        finally:
            server.stop()

    def test_misuse_is_exit_status_2(self):
        for args in (["--port", "70000"], ["--host", "example.org"], ["--bogus"], ["extra"]):
            with self.subTest(args=args):
                result = subprocess.run([*COMMAND, "serve", *args], cwd=self.dir, capture_output=True,
                                        env=ENV, timeout=60)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertTrue(result.stderr.startswith(b"orifice serve: "), result.stderr)

    @unittest.skipIf(os.name == "nt", "POSIX signals")
    def test_a_signal_stops_it_cleanly_and_leaves_nothing(self):
        for number in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=number):
                if WINE:
                    self.skipTest("Wine passes no POSIX signal on to the Windows program")
                server = serve_process.Server(COMMAND, self.dir, env=ENV)
                # A long request under way when the signal comes: it finishes or is cut.
                rows = [f"FT-{i},J,W,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,{1000 + i % 2000}"
                        for i in range(20000)]
                outcome = []

                def long_request():
                    try:
                        c = Client(server)
                        response, answer = c.request("POST", "/api/v1/sheets", csv_file(rows),
                                                     {"Content-Type": "text/csv"})
                        outcome.append((response.status, len(answer)))
                    except (http.client.HTTPException, OSError) as e:
                        outcome.append(repr(e))

                thread = threading.Thread(target=long_request)
                thread.start()
                idle = socket.create_connection(("127.0.0.1", server.port), timeout=20)
                time.sleep(0.3)
                started = time.monotonic()
                server.signal(number)
                status = server.wait(30)
                thread.join(30)
                self.assertEqual(status, 0, server.stderr)
                self.assertLess(time.monotonic() - started, 15)
                self.assertTrue(server.stdout.endswith(b"orifice serve: stopped\n"), server.stdout)
                self.assertEqual(idle.recv(10), b"")  # the idle connection was closed
                idle.close()
                # Finished (a whole chunked answer: http.client refuses a cut one) or cut.
                self.assertEqual(len(outcome), 1)
                if isinstance(outcome[0], tuple):
                    self.assertEqual(outcome[0][0], 200)
                self.assertEqual(os.listdir(self.dir), [])
                server.stop()
                # The port can be listened on again at once.
                again = serve_process.Server(COMMAND, self.dir, env=ENV, port=server.port)
                self.assertEqual(again.port, server.port)
                again.stop()

    def test_another_host_is_warned_of_and_checked(self):
        server = serve_process.Server(COMMAND, self.dir, args=["--host", "0.0.0.0"], env=ENV)
        try:
            time.sleep(0.2)
            self.assertIn(b"warning: listening on 0.0.0.0", server.stderr)
            client = Client(server)
            for host, status in ((f"127.0.0.1:{server.port}", 200), (f"10.1.2.3:{server.port}", 200),
                                 (f"rebound.example:{server.port}", 400)):
                response, _ = client.request("GET", "/api/v1/info", headers={"Host": host})
                self.assertEqual(response.status, status, host)
            client.close()
        finally:
            server.stop()

    def test_open_starts_the_browser_with_the_page(self):
        if WINE:
            self.skipTest("the Windows program opens the browser through the shell")
        folder = os.path.join(self.dir, "bin")
        os.mkdir(folder)
        opened = os.path.join(self.dir, "opened")
        script = os.path.join(folder, "xdg-open")
        with open(script, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" > "{opened}"\n')
        os.chmod(script, 0o755)
        env = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"])
        server = serve_process.Server(COMMAND, self.dir, args=["--open"], env=env)
        try:
            for _ in range(100):
                if os.path.exists(opened) and os.path.getsize(opened):
                    break
                time.sleep(0.05)
            with open(opened) as f:
                self.assertEqual(f.read(), server.url + "\n")
        finally:
            server.stop()


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--wine":
        WINE = sys.argv.pop(2)
        sys.argv.pop(1)
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    COMMAND = [WINE, PROGRAM] if WINE else [PROGRAM]
    ENV = serve_process.environment(WINE)
    unittest.main(verbosity=1)
