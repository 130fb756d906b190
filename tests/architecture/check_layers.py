#!/usr/bin/env python3
"""Checks the layering of the sources: one core, several front ends. Each folder of src/ is a
layer and may include only the layers ALLOWED names for it (the calculation never reaches a
device, the report never reaches the dialog, the front ends never reach one another), no
library file includes a test helper or GoogleTest, and files are opened in the platform layer
only (FILE_CALLS: file streams, the C library's and the system's calls that open, create,
rename or remove a file), where the rules for outputs live once. Tests (*_test.cpp) may
include and call anything.

Usage: check_layers.py SOURCE_ROOT
"""
import os
import re
import sys

# Each layer and the layers it may use (besides itself).
ALLOWED = {
    "case": set(),
    "materials": {"case"},
    "sizing": {"materials", "case"},
    "fields": {"case"},
    "platform": {"case"},
    "console": {"platform", "fields", "case"},
    "report": {"console", "platform", "fields", "sizing", "materials", "case"},
    "records": {"report", "console", "platform", "fields", "sizing", "materials", "case"},
    "flow": {"report", "console", "platform", "fields", "sizing", "materials", "case"},
    "app": {"flow", "batch", "pdf", "web", "register", "records", "report", "console",
            "platform", "fields", "sizing", "materials", "case"},
}
# The front ends without a dialog, side by side: each uses the records layer and what is below
# it, never the dialog and never one another (what two of them need goes down into records).
FILE_FRONT_ENDS = ("batch", "pdf", "web", "register")
for front_end in FILE_FRONT_ENDS:
    ALLOWED[front_end] = {"records", "report", "console", "platform", "fields", "sizing",
                          "materials", "case"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
TEST_HELPERS = {"fake_env.h", "fake_file_system.h", "expected_console.h", "expected_lines.h"}
# The layer that opens files, and what opening one looks like anywhere else.
FILE_LAYER = "platform"
FILE_CALLS = re.compile(
    r"#\s*include\s*<fstream>|\bstd::(?:i|o)?fstream\b|\bstd::filebuf\b"
    r"|\b_?(?:w?fopen|fdopen|freopen|_wfopen|popen|open|creat|mkstemps?|mkostemps?|mkdtemp"
    r"|rename|unlink)\s*\(")
# Comments and the texts of string and character literals, which may name anything.
COMMENT_OR_TEXT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def code_only(text):
    """The text with its comments and literals blanked, its lines kept where they were."""
    return COMMENT_OR_TEXT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def main(root):
    src = os.path.join(root, "src")
    faults = []
    for layer in sorted(os.listdir(src)):
        if layer not in ALLOWED:
            faults.append(f"src/{layer}: a folder that is not a layer of the program")
            continue
        for folder, _, files in os.walk(os.path.join(src, layer)):
            for name in files:
                if not name.endswith((".h", ".cpp")) or name.endswith("_test.cpp"):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for header in INCLUDE.findall(text):
                    top = header.split("/")[0]
                    if header in TEST_HELPERS or header.startswith("gtest/") or header.startswith("gmock/"):
                        faults.append(f"{rel}: includes the test helper {header}")
                    elif "/" in header and top in ALLOWED and top != layer and top not in ALLOWED[layer]:
                        faults.append(f"{rel}: {layer} may not use {top} ({header})")
                if layer != FILE_LAYER:
                    code = code_only(text)
                    for match in FILE_CALLS.finditer(code):
                        line = code.count("\n", 0, match.start()) + 1
                        faults.append(f"{rel}:{line}: opens a file itself ({match.group(0).strip()}); "
                                      f"files go through the {FILE_LAYER} layer")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} layering faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
