#!/usr/bin/env python3
"""The page of `orifice serve` in a real browser: Debian's chromium, headless, driven by
chromedriver through Selenium. The page is used as an engineer uses it (the form filled in,
DP changed, a bad value typed, files downloaded, a case file uploaded) and what it shows and
saves is compared with what `orifice batch` gives for the same cases. No console error may
appear, and the page may ask nothing of anyone but the server.

Usage: run_browser_tests.py PROGRAM

Exit status 77 (a skip) only when the browser cannot be started at all; a missing chromium,
chromedriver or Selenium is a failure (tools/install-deps.sh installs them).
"""
import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve_process  # noqa: E402

PROGRAM = None
BROWSER = None
SERVER = None
WORK = None

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError as e:
    print(f"run_browser_tests.py: Selenium is missing ({e}); run tools/install-deps.sh", file=sys.stderr)
    sys.exit(1)

# A case with warnings: D and D/2 taps in a pipe too small for the flow (W4 and the 2003
# limit: beta).
WARNED = {"tag": "FT-801", "serial": "J-2026-008", "fluid": "WATER", "taps": "2", "q_max": "50",
          "q_avg": "37.5", "rho": "992.2", "rho_ref": "1000", "t": "40", "p": "3", "viscosity": "0.656",
          "pipe_material": "1", "plate_material": "6", "d_pipe": "60", "dp": "2500"}
HEADER = "tag,serial,fluid,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,plate_material,d_pipe,dp"
INDEX_ROWS = [
    "FT-301,J-2026-003,HOT WATER,2,20,15,971.8,1000,80,5,0.355,2,6,77.9,1000",
    "FT-101,J-2026-001,WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,2500",
    "FT-601,J-2026-006,WARNED,4,36,27,1000,1000,20,2,31.9,1,1,50,2500",
    'FT-102,J-2026-001,WATER,1,50,37.5,992.2,1000,40,3,0.656,1,6,102.3,"2,500"',
    "FT-401,MEOH,Aメタノール（工業用）,3,1.2,0.9,810,792,-10,0.8,0.8,4,6,27.2,1200",
    "FT-103,J-2026-001,BRINE,flange,120,90,1180,1185,-5,3.5,2.1,SUS316,6,154.1,4900",
]


def batch(args, stdin=None):
    return subprocess.run([PROGRAM, "batch", *args], cwd=WORK, input=stdin, capture_output=True)


def write(name, data):
    path = os.path.join(WORK, name)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
    return path


def read(path):
    with open(path, "rb") as f:
        return f.read()


def batch_record(case):
    """The JSON Lines record and its raw text that `orifice batch` writes for one case."""
    write("one.json", json.dumps(case, ensure_ascii=False))
    batch(["one.json", "-o", "one.jsonl"])
    line = read(os.path.join(WORK, "one.jsonl")).decode()
    return json.loads(line), line


def raw_number(line, key):
    """The text of a number in a results line, as the batch wrote it."""
    return re.search(r'"%s":([^,}]+)' % re.escape(key), line).group(1)


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, check=True).stdout


def start_browser(downloads):
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    driver = shutil.which("chromedriver")
    if not chromium or not driver:
        print("run_browser_tests.py: chromium or chromedriver is missing; run tools/install-deps.sh",
              file=sys.stderr)
        sys.exit(1)
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for argument in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--window-size=1366,768",
                     "--user-data-dir=" + tempfile.mkdtemp(prefix="chromium-", dir=WORK)):
        options.add_argument(argument)
    if os.geteuid() == 0:  # chromium's sandbox refuses to run as root
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    try:
        browser = webdriver.Chrome(service=Service(driver), options=options)
    except WebDriverException as e:
        print(f"run_browser_tests.py: SKIP: the browser cannot start: {e.msg}", file=sys.stderr)
        sys.exit(77)
    browser.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    # What the browser did on its own before the first page (its new tab page): not the page's.
    browser.get("about:blank")
    browser.get_log("browser")
    browser.get_log("performance")
    return browser


class PageTest(unittest.TestCase):
    def setUp(self):
        self.downloads = tempfile.mkdtemp(prefix="downloads-", dir=WORK)
        BROWSER.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": self.downloads})
        BROWSER.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        BROWSER.get(SERVER.url)
        self.wait_state(("sized",))
        self.expected_errors = []  # console lines a test causes on purpose

    def tearDown(self):
        # No console error: no script error, no policy refused, nothing that failed to load,
        # but the answers a test asked for (a 400 for a bad value is a network line).
        errors = []
        for entry in BROWSER.get_log("browser"):
            if entry["level"] != "SEVERE":
                continue
            if any(expected in entry["message"] for expected in self.expected_errors):
                continue
            errors.append(entry["message"])
        self.assertEqual(errors, [])
        # Nothing asked of anyone but the server.
        origin = SERVER.url.rstrip("/")
        for entry in BROWSER.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] != "Network.requestWillBeSent":
                continue
            url = message["params"]["request"]["url"]
            self.assertTrue(url.startswith(origin + "/") or url.startswith(("blob:", "data:")), url)

    # ---- helpers

    def find(self, id_):
        return BROWSER.find_element(By.ID, id_)

    def wait(self, condition, timeout=30):
        return WebDriverWait(BROWSER, timeout, poll_frequency=0.05).until(lambda _: condition())

    def wait_state(self, states, timeout=30):
        self.wait(lambda: self.find("case-form").get_attribute("data-state") in states, timeout)
        return self.find("case-form").get_attribute("data-state")

    def type_into(self, name, text):
        field = self.find("f-" + name)
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(Keys.DELETE)
        if text:
            field.send_keys(text)

    def fill(self, case):
        for name, value in case.items():
            field = self.find("f-" + name)
            if field.tag_name == "select":
                Select(field).select_by_value(value)
            else:
                self.type_into(name, value)
        return self.wait_state(("sized", "error"))

    def downloaded(self, click_id, ending, timeout=60):
        before = set(os.listdir(self.downloads))
        self.find(click_id).click()
        def done():
            names = [n for n in set(os.listdir(self.downloads)) - before
                     if n.endswith(ending) and not n.endswith(".crdownload")]
            return names[0] if names else None
        name = self.wait(done, timeout)
        path = os.path.join(self.downloads, name)
        self.wait(lambda: os.path.getsize(path) > 0)
        return path

    # ---- the case form

    def test_the_page_opens_with_the_template_example_sized(self):
        template = batch(["--template"]).stdout
        write("template.csv", template)
        batch(["template.csv", "-o", "template.jsonl"])
        line = read(os.path.join(WORK, "template.jsonl")).decode()
        self.assertEqual(self.find("r-d20").text, raw_number(line, "d20"))
        self.assertEqual(self.find("r-BETA").text, raw_number(line, "BETA"))
        self.assertEqual(self.find("f-tag").get_attribute("value"), "FT-101")
        # Every column of a case file is a field of the form.
        header = template.decode().splitlines()[0].split(",")
        for heading in header:
            self.assertTrue(BROWSER.find_elements(By.ID, "f-" + heading.split(" [")[0]), heading)
        # Inside every range: no warning beside any field or result.
        self.assertEqual(json.loads(line)["warnings"], [])
        self.assertEqual([w for w in BROWSER.find_elements(By.CSS_SELECTOR, ".field-warnings") if w.is_displayed()], [])
        # The sheet as printed, and the transmitter's eleven rows with their curve.
        self.assertIn("オリフィスの「絞り径」の計算", self.find("sheet").text)
        self.assertEqual(len(BROWSER.find_elements(By.CSS_SELECTOR, "#transmitter-table tbody tr")), 11)
        self.assertEqual(len(BROWSER.find_elements(By.CSS_SELECTOR, "#transmitter-curve svg circle")), 11)

    def test_a_typed_case_shows_its_bore_and_its_warnings_beside_their_fields(self):
        self.assertEqual(self.fill(WARNED), "sized")
        record, line = batch_record(WARNED)
        self.assertEqual(self.find("r-d20").text, raw_number(line, "d20"))
        self.assertTrue(record["warnings"])
        # The list under the results has the warnings in words, as the PDF page has them.
        shown = self.find("warnings").text
        for warning in record["warnings"]:
            words = warning["message"]
            words = words[len(warning["id"]) + 2:] if words.startswith(warning["id"] + ": ") else words
            self.assertIn(words, shown)
        beta = [w for w in record["warnings"] if w.get("quantity") == "BETA"]
        self.assertTrue(beta)
        beside = self.find("w-r-BETA")
        self.assertTrue(beside.is_displayed())
        self.assertIn(beta[0]["message"], beside.text)

        # Another DP: another bore, the batch's for that DP.
        self.type_into("dp", "2000")
        self.assertEqual(self.wait_state(("sized", "error")), "sized")
        _, line_2000 = batch_record(dict(WARNED, dp="2000"))
        self.assertNotEqual(raw_number(line_2000, "d20"), raw_number(line, "d20"))
        self.assertEqual(self.find("r-d20").text, raw_number(line_2000, "d20"))

    def test_numbers_that_are_no_solution_are_shown_with_their_reason(self):
        self.assertEqual(self.fill(dict(WARNED, d_pipe="45")), "sized")
        record, line = batch_record(dict(WARNED, d_pipe="45"))
        self.assertEqual(record["status"], "no_solution")
        banner = self.find("case-error")
        self.assertTrue(banner.is_displayed())
        self.assertIn(record["error"], banner.text)
        self.assertIn("NO SOLUTION", self.find("stamp").text)
        self.assertEqual(self.find("r-d20").text, raw_number(line, "d20"))

    def test_an_input_error_is_shown_beside_its_field_in_the_case_files_words(self):
        self.expected_errors = ["/api/v1/size - Failed to load resource: the server responded with a status of 400"]
        self.type_into("dp", "2,500")
        self.assertEqual(self.wait_state(("sized", "error")), "error")
        record, _ = batch_record(dict(WARNED, dp="2,500", taps="1", d_pipe="102.3"))
        self.assertEqual(record["status"], "error")
        message = self.find("e-dp")
        self.assertTrue(message.is_displayed())
        self.assertEqual(message.text, record["error"])
        self.assertEqual(self.find("f-dp").get_attribute("aria-invalid"), "true")
        self.assertEqual(self.find("results").text, "")
        # Put right, the case is sized again and the message goes.
        self.type_into("dp", "2500")
        self.assertEqual(self.wait_state(("sized", "error")), "sized")
        self.assertFalse(self.find("e-dp").is_displayed())

    def test_a_plate_is_rated_when_its_bore_is_given(self):
        # Until the bore is typed, the case may be sized without q_max and d20: the case files'
        # error, "column 'q_max' is empty", a 400 the console notes.
        self.expected_errors = ["/api/v1/size - Failed to load resource: the server responded with a status of 400"]
        Select(self.find("f-solve")).select_by_value("q_max")
        self.type_into("d20", "60")
        self.assertEqual(self.wait_state(("sized", "error")), "sized")
        case = {"tag": "FT-101", "serial": "J-2026-001", "fluid": "WATER", "taps": "1", "q_avg": "37.5",
                "rho": "992.2", "rho_ref": "1000", "t": "40", "p": "3", "viscosity": "0.656",
                "pipe_material": "1", "plate_material": "6", "d_pipe": "102.3", "dp": "2500", "d20": "60"}
        record, line = batch_record(case)
        self.assertEqual(record["solved"], "q_max")
        self.assertEqual(self.find("r-q_max").text, raw_number(line, "q_max"))
        self.assertFalse(self.find("f-q_max").is_enabled())

    def test_the_downloads_of_a_case_are_what_the_batch_makes_of_it(self):
        self.fill(WARNED)
        self.find("case-form").find_element(By.TAG_NAME, "details").find_element(By.TAG_NAME, "summary").click()
        self.type_into("date", "2026-01-31")
        self.assertEqual(self.wait_state(("sized", "error")), "sized")
        d20 = self.find("r-d20").text
        case_json = self.downloaded("download-json", ".json")
        case_csv = self.downloaded("download-csv", ".csv")
        prn = self.downloaded("download-prn", ".prn")
        # Read back by the batch, each gives the case on the page.
        for path in (case_json, case_csv):
            result = batch([path, "-o", path + ".jsonl", "--sheets", path + ".prn"])
            self.assertEqual(result.returncode, 0, result.stderr)
            line = read(path + ".jsonl").decode()
            self.assertEqual(raw_number(line, "d20"), d20)
            self.assertEqual(read(path + ".prn"), read(prn))
        info = json.loads(BROWSER.execute_script("return fetch('/api/v1/info').then(r => r.text())"))
        if not info["pdf"]:
            self.assertFalse(self.find("download-pdf").is_displayed())
            self.assertTrue(self.find("no-pdf").is_displayed())
            return
        pdf = self.downloaded("download-pdf", ".pdf")
        self.assertEqual(read(pdf)[:5], b"%PDF-")
        result = batch([case_json, "-o", "r.csv", "--pdf", "batch-one.pdf"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(pdf_text(pdf), pdf_text(os.path.join(WORK, "batch-one.pdf")))

    def test_the_tabs_and_the_form_work_from_the_keyboard(self):
        tab = self.find("tab-case")
        tab.send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(BROWSER.switch_to.active_element.get_attribute("id"), "tab-index")
        self.assertTrue(self.find("panel-index").is_displayed())
        self.assertFalse(self.find("panel-case").is_displayed())
        BROWSER.switch_to.active_element.send_keys(Keys.ARROW_LEFT)
        self.assertEqual(BROWSER.switch_to.active_element.get_attribute("id"), "tab-case")
        self.find("f-tag").click()
        BROWSER.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(BROWSER.switch_to.active_element.get_attribute("id"), "f-serial")

    def test_printing_the_page_gives_the_sheet(self):
        BROWSER.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        self.assertTrue(self.find("sheet").is_displayed())
        for hidden in ("case-form", "results", "transmitter-table", "tab-case"):
            self.assertFalse(self.find(hidden).is_displayed(), hidden)

    def test_the_page_fits_a_narrow_window(self):
        try:
            BROWSER.set_window_size(480, 900)
            self.wait(lambda: BROWSER.execute_script("return window.innerWidth") <= 500)
            width = BROWSER.execute_script("return document.documentElement.scrollWidth")
            inner = BROWSER.execute_script("return window.innerWidth")
            self.assertLessEqual(width, inner)
            self.assertTrue(self.find("r-d20").is_displayed())
        finally:
            BROWSER.set_window_size(1366, 768)

    # ---- the case file tab

    def upload(self, path, timeout=60):
        self.find("tab-index").click()
        self.find("index-file").send_keys(path)
        self.wait(lambda: self.find("index-status").get_attribute("data-done") == "yes", timeout)

    def test_an_uploaded_index_is_sized_and_its_downloads_are_the_batchs(self):
        index = write("index.csv", HEADER + "\n" + "\n".join(INDEX_ROWS) + "\n")
        batch(["index.csv", "-o", "index-results.csv"])
        batch(["index.csv", "-o", "index-results.json"])
        self.upload(index)
        rows = BROWSER.find_elements(By.CSS_SELECTOR, "#index-table tbody tr")
        self.assertEqual(len(rows), len(INDEX_ROWS))
        results = json.loads(read(os.path.join(WORK, "index-results.json")))
        self.assertEqual(len(BROWSER.find_elements(By.CSS_SELECTOR, "#index-table tbody tr.failed")),
                         len([r for r in results if r["status"] != "ok"]))
        self.assertIn("6 件", self.find("index-status").text)
        # Sorted by the bore, ascending: the failed case (no bore) last.
        header = BROWSER.find_element(By.CSS_SELECTOR, '#index-table thead button[data-key="d20"]')
        header.click()
        sized = sorted((r for r in results if r["d20"] is not None), key=lambda r: r["d20"])
        cells = [row.find_elements(By.TAG_NAME, "td") for row in
                 BROWSER.find_elements(By.CSS_SELECTOR, "#index-table tbody tr")]
        failed = [r for r in results if r["d20"] is None]
        self.assertEqual([c[0].text for c in cells], [str(r["line"]) for r in sized + failed])
        header.click()
        cells = [row.find_elements(By.TAG_NAME, "td") for row in
                 BROWSER.find_elements(By.CSS_SELECTOR, "#index-table tbody tr")]
        self.assertEqual(cells[0][0].text, str(sized[-1]["line"]))
        # The downloads: the batch's own files for the same case file.
        self.assertEqual(read(self.downloaded("index-csv", "-results.csv")),
                         read(os.path.join(WORK, "index-results.csv")))
        self.assertEqual(read(self.downloaded("index-json", "-results.json")),
                         read(os.path.join(WORK, "index-results.json")))
        batch(["index.csv", "-o", "x.csv", "--sheets", "index.prn"])
        self.assertEqual(read(self.downloaded("index-prn", ".prn")), read(os.path.join(WORK, "index.prn")))
        if self.find("index-pdf").is_displayed():
            self.find("t-date").send_keys("2026-01-31")
            self.find("t-project").send_keys("Line 7")
            pdf = self.downloaded("index-pdf", ".pdf")
            batch(["index.csv", "-o", "x.csv", "--pdf", "index.pdf", "--date", "2026-01-31",
                   "--project", "Line 7"])
            self.assertEqual(pdf_text(pdf), pdf_text(os.path.join(WORK, "index.pdf")))

    def test_a_long_index_is_read_as_it_comes_and_shown_a_page_at_a_time(self):
        rows = [f"FT-{i:05d},J,W,{i % 4 + 1},50,37.5,992.2,1000,40,3,0.656,1,6,102.3,{1000 + i % 3000}"
                for i in range(10000)]
        index = write("long.csv", HEADER + "\n" + "\n".join(rows) + "\n")
        self.upload(index, timeout=120)
        self.assertIn("10000 件", self.find("index-status").text)
        self.assertEqual(len(BROWSER.find_elements(By.CSS_SELECTOR, "#index-table tbody tr")), 50)
        self.assertEqual(self.find("page-place").text, "1 / 200")
        self.find("page-next").click()
        self.assertEqual(self.find("page-place").text, "2 / 200")
        first = BROWSER.find_element(By.CSS_SELECTOR, "#index-table tbody tr td").text
        self.assertEqual(first, "52")  # line 52: the 51st case, under the header line
        self.find("page-last").click()
        self.assertEqual(self.find("page-place").text, "200 / 200")
        self.assertEqual(len(BROWSER.find_elements(By.CSS_SELECTOR, "#index-table tbody tr")), 50)


def main():
    global PROGRAM, BROWSER, SERVER, WORK
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    with tempfile.TemporaryDirectory(prefix="orifice-browser-") as work:
        WORK = work
        SERVER = serve_process.Server([PROGRAM], work)
        try:
            BROWSER = start_browser(os.path.join(work, "downloads"))
            try:
                program = unittest.main(exit=False, verbosity=1)
            finally:
                BROWSER.quit()
        finally:
            SERVER.stop()
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
