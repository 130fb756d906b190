#!/usr/bin/env python3
"""Writes orifice.1, the manual page, from the program's own help: `orifice --help`, the
--help of every command its "Commands:" section lists, and `orifice --version`. Run at build
time, so the page always says what the program says.

Usage: make_man_page.py [--doc-dir DIR] PROGRAM OUTPUT

The help's layout (src/app/help_layout.h) is read back: "Usage:" and "  or:" lines, then
paragraphs; a line "Heading:" starts a list of entries, each "  TERM  description" (the
description perhaps on the next line), continued on lines indented deeper. The page gets
NAME, SYNOPSIS, DESCRIPTION and the top level's sections, then a section for each command
with its usage, description, options and exit statuses, then SEE ALSO.
"""
import os
import re
import subprocess
import sys

HEADING = re.compile(r"^(\S.*):$")
ENTRY = re.compile(r"^ +(\S.*?)(?:  +(\S.*))?$")


def run(program, args):
    result = subprocess.run([program, *args], capture_output=True, check=False)
    if result.returncode != 0:
        sys.exit(f"make_man_page.py: {program} {' '.join(args)}: exit status {result.returncode}: "
                 f"{result.stderr.decode(errors='replace')}")
    return result.stdout.decode("ascii")


def parse(help_text):
    """(usages, paragraphs before the first heading, [(heading, [(term, description)])],
    paragraphs after the last list)."""
    lines = help_text.rstrip("\n").split("\n")
    usages = []
    while lines and (lines[0].startswith("Usage: ") or lines[0].startswith("  or:  ")):
        usages.append(lines.pop(0)[7:].strip())
    intro, sections, outro = [], [], []
    paragraph = []
    entries = None
    column = [None]

    def end_paragraph():
        if paragraph:
            (outro if sections else intro).append(" ".join(paragraph))
            paragraph.clear()

    for line in lines:
        if not line.strip():
            end_paragraph()
            entries = None
            continue
        heading = HEADING.match(line)
        if heading and entries is None and not paragraph:
            entries = []
            column = [None]  # where the list's descriptions start
            sections.append((heading.group(1), entries))
            continue
        if entries is not None:
            indent = len(line) - len(line.lstrip(" "))
            # A term stands at column 2, or at 6 for a long option with no short one (the
            # descriptions of a list start further in, except the exit statuses' at 6).
            if indent == 2 or (indent == 6 and line[6:8] == "--" and column[0] != 6):
                entry = ENTRY.match(line)
                entries.append([entry.group(1).strip(), entry.group(2) or ""])
                if entry.group(2) and column[0] is None:
                    column[0] = line.index(entry.group(2), len(entry.group(1)) + 2)
            else:
                if column[0] is None:
                    column[0] = indent
                last = entries[-1]
                last[1] = (last[1] + " " + line.strip()).strip()
            continue
        paragraph.append(line.strip())
    end_paragraph()
    return usages, intro, sections, outro


def escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def term_roff(term):
    parts = []
    for part in term.split(", "):
        if "=" in part:
            name, value = part.split("=", 1)
            parts.append(f"\\fB{escape(name)}\\fR=\\fI{escape(value)}\\fR")
        elif part.startswith("-") and " " in part:
            name, value = part.split(" ", 1)
            parts.append(f"\\fB{escape(name)}\\fR \\fI{escape(value)}\\fR")
        else:
            parts.append(f"\\fB{escape(part)}\\fR")
    return ", ".join(parts)


def usage_roff(usages):
    out = []
    for i, usage in enumerate(usages):
        if i:
            out.append(".br")
        name, _, rest = usage.partition(" ")
        words = rest.split(" ")
        # "orifice batch [OPTION]...": the command's name is bold too.
        bold = [name]
        while words and re.fullmatch(r"[a-z]+", words[0]):
            bold.append(words.pop(0))
        out.append(f".B {' '.join(bold)}")
        if words:
            out.append(escape(" ".join(words)))
    return out


def entries_roff(entries):
    out = []
    for term, description in entries:
        out += [".TP", term_roff(term), escape(description)]
    return out


def paragraphs_roff(paragraphs):
    out = []
    for i, paragraph in enumerate(paragraphs):
        if i:
            out.append(".PP")
        out.append(escape(paragraph))
    return out


def main():
    argv = sys.argv[1:]
    doc_dir = "the docs folder of the sources"
    if argv[:1] == ["--doc-dir"]:
        doc_dir = argv[1]
        argv = argv[2:]
    program, output = argv
    version = run(program, ["--version"]).split("\n")[0]
    usages, intro, sections, outro = parse(run(program, ["--help"]))
    commands = next((e for h, e in sections if h == "Commands"), [])

    page = [f'.TH ORIFICE 1 "" "{escape(version)}" "User Commands"',
            ".nh", ".SH NAME",
            "orifice \\- size the bore of an orifice plate for a liquid flow",
            ".SH SYNOPSIS", *usage_roff(usages),
            ".SH DESCRIPTION", *paragraphs_roff(intro)]
    for heading, entries in sections:
        page += [f'.SH "{escape(heading.upper())}"', *entries_roff(entries)]
    if outro:
        page += [".SH NOTES", *paragraphs_roff(outro)]
    for command, _ in commands:
        c_usages, c_intro, c_sections, c_outro = parse(run(program, [command, "--help"]))
        page += [f'.SH "ORIFICE {escape(command.upper())}"', *usage_roff(c_usages), ".PP",
                 *paragraphs_roff(c_intro)]
        for heading, entries in c_sections:
            page += [f'.SS "{escape(heading)}"', *entries_roff(entries)]
        if c_outro:
            page += [".PP", *paragraphs_roff(c_outro)]
    page += [".SH \"SEE ALSO\"",
             escape(f"The documents of the program, in {doc_dir}: README.md, and in docs/ "
                    "batch.md, case-files.md, pdf-sheets.md, web-api.md, "
                    "terminal-and-printer.md, guarantees.md, method.md and "
                    "rating-and-iso5167-2.md.")]
    text = "\n".join(page) + "\n"
    temporary = output + ".part"
    with open(temporary, "w", encoding="ascii") as f:
        f.write(text)
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
