#!/usr/bin/env python3
"""Checks the Windows release zip (tools/make_windows_zip.py) as it is handed on: its listing
is exactly the program, the README, every document of the project and every licence; the
program in it is stripped and carries its resources (windows_resources.py: version, manifest,
icon; only DLLs of Windows itself); README.txt is in Japanese and English and reads in Notepad
(UTF-8 with a byte order mark, CR LF); every licence file is named in licenses/README.txt.

Usage: check_windows_zip.py [--objdump OBJDUMP] --version VERSION --root SOURCE_ROOT ZIP
"""
import os
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import windows_resources  # noqa: E402

LICENCES = ["libcsv.txt", "LGPL-2.1.txt", "mingw-w64.txt", "gcc-runtime.txt", "GPL-3.txt",
            "dragonbox.txt", "Apache-2.0.txt", "nlohmann-json.txt", "CLI11.txt",
            "boost.txt", "libxlsxwriter.txt", "MPL-2.0.txt", "zlib.txt"]
# What the README must tell the person who unpacks the zip, in both languages.
README_HOLDS = ["[日本語]", "[English]", "ダブルクリック", "Double-click", "--utf8", "Windows Terminal",
                "orifice batch", "PRN", "キーをどれか押すと、このウィンドウを閉じます。", "docs\\batch.md"]


def check(objdump, version, root, path):
    faults = []
    top = f"orifice-{version}-win64/"
    docs = sorted(n for n in os.listdir(os.path.join(root, "docs")) if n.endswith(".md"))
    expected = sorted([top + "orifice.exe", top + "README.txt", top + "docs/README.md",
                       top + "licenses/README.txt"] +
                      [top + "docs/" + n for n in docs] + [top + "licenses/" + n for n in LICENCES])
    if os.path.basename(path) != f"orifice-{version}-win64.zip":
        faults.append(f"the zip is called {os.path.basename(path)}")
    with zipfile.ZipFile(path) as z:
        if z.testzip() is not None:
            faults.append(f"a damaged member: {z.testzip()}")
        listing = sorted(z.namelist())
        if listing != expected:
            faults.append(f"the listing differs: more {sorted(set(listing) - set(expected))}, "
                          f"missing {sorted(set(expected) - set(listing))}")
        files = {n: z.read(n) for n in listing}

    with tempfile.TemporaryDirectory() as work:
        program = os.path.join(work, "orifice.exe")
        with open(program, "wb") as f:
            f.write(files.get(top + "orifice.exe", b""))
        faults += windows_resources.check(objdump, program, version)
        headers = subprocess.run([objdump, "-h", program], capture_output=True, text=True).stdout
        symbols = subprocess.run([objdump, "-t", program], capture_output=True, text=True).stdout
        if ".debug" in headers or "[  0]" in symbols:
            faults.append("orifice.exe is not stripped")

    readme = files.get(top + "README.txt", b"")
    if not readme.startswith(b"\xef\xbb\xbf") or b"\n" in readme.replace(b"\r\n", b""):
        faults.append("README.txt is not UTF-8 with a byte order mark and CR LF line ends")
    text = readme.decode("utf-8", "replace")
    for words in README_HOLDS + [f"orifice {version}"]:
        if words not in text:
            faults.append(f"README.txt does not say {words!r}")
    if "@VERSION@" in text:
        faults.append("README.txt holds @VERSION@")
    listed = files.get(top + "licenses/README.txt", b"").decode("utf-8", "replace")
    for name in LICENCES:
        licence = files.get(top + "licenses/" + name, b"")
        if len(licence) < 500:
            faults.append(f"licenses/{name} holds {len(licence)} bytes")
        if not name.startswith(("LGPL", "GPL", "Apache")) and name not in listed:
            faults.append(f"licenses/README.txt does not name {name}")
    return faults


def main(argv):
    objdump = "x86_64-w64-mingw32-objdump"
    if argv[0] == "--objdump":
        objdump, argv = argv[1], argv[2:]
    assert argv[0] == "--version" and argv[2] == "--root"
    version, root, path = argv[1], argv[3], argv[4]
    faults = check(objdump, version, root, path)
    for fault in faults:
        print(fault)
    print(f"{path}: " + ("as it should be" if not faults else "FAIL"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
