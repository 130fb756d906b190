#!/usr/bin/env python3
"""Makes the Windows release, orifice-VERSION-win64.zip: one folder of that name holding the
stripped orifice.exe, README.txt (Japanese and English, for the person who unpacks it), the
project's docs, and in licenses/ the licence of every library built into orifice.exe, taken
from the Debian packages it was built from (packaging/windows/LICENSES.txt lists them). The
texts for Windows are UTF-8 with a byte order mark and CR LF line ends, so that Notepad of
any Windows shows them. The zip is written beside its name and renamed when complete.

Usage: make_windows_zip.py --program orifice.exe --strip STRIP --version VERSION
                           --root SOURCE_ROOT --libcsv LIBCSV_SOURCE --output ZIP
"""
import argparse
import glob
import os
import subprocess
import sys
import tempfile
import time
import zipfile

# licenses/NAME: the Debian file it is, tried in order (the first that exists).
LICENCES = [
    ("libcsv.txt", ["/usr/share/doc/libcsv-dev/copyright", "/usr/share/doc/libcsv3/copyright"]),
    ("LGPL-2.1.txt", ["{libcsv}/COPYING.LESSER", "/usr/share/common-licenses/LGPL-2.1"]),
    ("mingw-w64.txt", ["/usr/share/doc/mingw-w64-common/copyright",
                       "/usr/share/doc/mingw-w64-x86-64-dev/copyright"]),
    ("gcc-runtime.txt", ["/usr/share/doc/gcc-mingw-w64-base/copyright",
                         "/usr/share/doc/g++-mingw-w64-x86-64-posix/copyright"]),
    ("GPL-3.txt", ["/usr/share/common-licenses/GPL-3"]),
    ("dragonbox.txt", ["/usr/share/doc/libdragonbox-dev/copyright"]),
    ("Apache-2.0.txt", ["/usr/share/common-licenses/Apache-2.0"]),
    ("nlohmann-json.txt", ["/usr/share/doc/nlohmann-json3-dev/copyright"]),
    ("CLI11.txt", ["/usr/share/doc/libcli11-dev/copyright"]),
    ("boost.txt", ["/usr/share/doc/libboost1.74-dev/copyright"]),
    ("libxlsxwriter.txt", ["/usr/share/doc/libxlsxwriter-dev/copyright",
                           "/usr/share/doc/libxlsxwriter4/copyright"]),
    ("MPL-2.0.txt", ["/usr/share/common-licenses/MPL-2.0"]),
    ("zlib.txt", ["/usr/share/doc/zlib1g-dev/copyright", "/usr/share/doc/zlib1g/copyright"]),
]


def windows_text(text):
    """UTF-8 with a byte order mark and CR LF line ends."""
    return b"\xef\xbb\xbf" + text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def entries(args):
    """(name in the zip, bytes) of every file, in order."""
    top = f"orifice-{args.version}-win64/"
    with tempfile.TemporaryDirectory() as work:
        stripped = os.path.join(work, "orifice.exe")
        subprocess.run([args.strip, "-o", stripped, args.program], check=True)
        with open(stripped, "rb") as f:
            yield top + "orifice.exe", f.read()
    readme = read_text(os.path.join(args.root, "packaging/windows/README.txt"))
    yield top + "README.txt", windows_text(readme.replace("@VERSION@", args.version))
    with open(os.path.join(args.root, "README.md"), "rb") as f:
        yield top + "docs/README.md", f.read()
    for path in sorted(glob.glob(os.path.join(args.root, "docs", "*.md"))):
        with open(path, "rb") as f:
            yield top + "docs/" + os.path.basename(path), f.read()
    yield top + "licenses/README.txt", windows_text(
        read_text(os.path.join(args.root, "packaging/windows/LICENSES.txt")))
    for name, candidates in LICENCES:
        paths = [c.format(libcsv=args.libcsv) for c in candidates]
        found = next((p for p in paths if os.path.exists(p)), None)
        if found is None:
            sys.exit(f"make_windows_zip.py: no licence for {name}: none of {paths} exists")
        yield top + "licenses/" + name, windows_text(read_text(found))


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--strip", "--version", "--root", "--libcsv", "--output"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    folder = os.path.dirname(os.path.abspath(args.output))
    now = time.localtime()[:6]
    with tempfile.NamedTemporaryFile(dir=folder, prefix=".zip-", delete=False) as temporary:
        try:
            with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
                for name, data in entries(args):
                    info = zipfile.ZipInfo(name, date_time=now)
                    info.compress_type = zipfile.ZIP_DEFLATED
                    info.external_attr = 0o644 << 16
                    z.writestr(info, data)
            temporary.close()
            os.replace(temporary.name, args.output)
        except BaseException:
            os.unlink(temporary.name)
            raise
    print(f"wrote {args.output}")


if __name__ == "__main__":
    main()
