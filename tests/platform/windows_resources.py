#!/usr/bin/env python3
"""The Windows program's resources and imports read back from the file, as binutils'
objdump lists them (`x86_64-w64-mingw32-objdump -p`): its version (the numbers and the
texts of the Japanese and the English block), its application manifest (UTF-8 code page,
long paths, the Windows versions it was made for), its icon in every size, and the only
DLLs it needs (KERNEL32 and msvcrt; Winsock's WS2_32 and MSWSOCK and SHELL32 for orifice
serve and its --open: all part of every Windows).

Usage: windows_resources.py [--objdump OBJDUMP] --version VERSION PROGRAM.exe
As a module: check(objdump, program, version) returns the faults found.
"""
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
ICON_SIZES = [16, 24, 32, 48, 256]
DESCRIPTIONS = {"041104B0": "オリフィスの絞り径の計算（液体・基準換算）",
                "040904B0": "Orifice bore sizing for liquids at a reference state"}
SUPPORTED_OS = {"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",   # Windows 10 and 11
                "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",   # 8.1
                "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",   # 8
                "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"}   # 7


def objdump(tool, flag, program):
    return subprocess.run([tool, flag, program], capture_output=True, text=True, check=True).stdout


def resources(tool, program):
    """{(type, id): bytes} of every resource, from objdump's listing of the resource tree
    (type, name and language entries, then the leaf's address and size) and the file."""
    private = objdump(tool, "-p", program)
    image_base = int(re.search(r"^ImageBase\s+([0-9a-f]+)", private, re.M).group(1), 16)
    section = re.search(r"^\s*\d+\s+\.rsrc\s+([0-9a-f]+)\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)",
                        objdump(tool, "-h", program), re.M)
    if section is None or "The .rsrc Resource Directory section:" not in private:
        return {}, private
    rva, offset = int(section.group(2), 16) - image_base, int(section.group(3), 16)
    with open(program, "rb") as f:
        image = f.read()
    tree = private[private.index("The .rsrc Resource Directory section:"):]
    found, path = {}, {}
    for line in tree.splitlines():
        entry = re.match(r"^[0-9a-f]+( +)Entry: ID: 0x([0-9a-f]+)", line)
        leaf = re.match(r"^[0-9a-f]+ +Leaf: Addr: 0x([0-9a-f]+), Size: 0x([0-9a-f]+)", line)
        if entry:
            path[len(entry.group(1))] = int(entry.group(2), 16)
        elif leaf:
            depths = sorted(path)
            start = int(leaf.group(1), 16) - rva + offset
            found[(path[depths[0]], path[depths[1]])] = image[start:start + int(leaf.group(2), 16)]
        elif line.strip() == "" and found:
            break
    return found, private


def version_nodes(data):
    """The VS_VERSIONINFO tree: (key, value, children) with the fixed info or a text as value."""
    def node(at):
        length, value_length, kind = struct.unpack_from("<HHH", data, at)
        end = at + length
        key_end = at + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[at + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        if kind == 1:  # a text: value_length counts its UTF-16 units
            value = data[value_at:value_at + 2 * value_length].decode("utf-16-le").rstrip("\0")
            value_end = value_at + 2 * value_length
        else:
            value = data[value_at:value_at + value_length]
            value_end = value_at + value_length
        children = []
        child = (value_end + 3) & ~3
        while child < end:
            children.append(node(child))
            child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
        return key, value, children
    return node(0)


def check(tool, program, version):
    faults = []
    found, private = resources(tool, program)
    dlls = sorted(set(re.findall(r"DLL Name: (\S+)", private)), key=str.lower)
    system = ["kernel32.dll", "msvcrt.dll", "mswsock.dll", "shell32.dll", "ws2_32.dll"]
    if [d.lower() for d in dlls] != system:
        faults.append(f"it needs the DLLs {dlls}, not only those of Windows itself ({system})")

    info = found.get((RT_VERSION, 1))
    if info is None:
        faults.append("no version resource")
    else:
        key, fixed, children = version_nodes(info)
        signature, _, ms, ls, pms, pls = struct.unpack_from("<IIIIII", fixed)
        major, minor = (int(n) for n in version.split("."))
        if key != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
            faults.append(f"the version resource is not one: {key!r} {signature:#x}")
        if (ms, ls, pms, pls) != (major << 16 | minor, 0, major << 16 | minor, 0):
            faults.append(f"file version {ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}, not {version}")
        tables = {table: {k: v for k, v, _ in strings}
                  for name, _, blocks in children if name == "StringFileInfo"
                  for table, _, strings in blocks}
        for table, description in DESCRIPTIONS.items():
            strings = tables.get(table, {})
            want = {"FileDescription": description, "FileVersion": version, "ProductVersion": version,
                    "ProductName": "orifice", "OriginalFilename": "orifice.exe"}
            for name, value in want.items():
                if strings.get(name) != value:
                    faults.append(f"version block {table}: {name} is {strings.get(name)!r}, not {value!r}")

    manifest = found.get((RT_MANIFEST, 1))
    if manifest is None:
        faults.append("no application manifest")
    else:
        root = ElementTree.fromstring(manifest)
        texts = {element.tag.split("}")[1]: (element.text or "").strip() for element in root.iter()
                 if "}" in element.tag}
        if texts.get("activeCodePage") != "UTF-8":
            faults.append(f"the manifest's code page is {texts.get('activeCodePage')!r}")
        if texts.get("longPathAware") != "true":
            faults.append("the manifest does not take long paths")
        systems = {e.get("Id") for e in root.iter() if e.tag.endswith("}supportedOS")}
        if systems != SUPPORTED_OS:
            faults.append(f"the manifest names the systems {sorted(systems)}")

    group = found.get((RT_GROUP_ICON, 1))
    if group is None:
        faults.append("no icon")
    else:
        _, _, count = struct.unpack_from("<HHH", group)
        sizes, ids = [], []
        for i in range(count):
            width, _, _, _, _, bits, _, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
            sizes.append(width or 256)
            ids.append(icon_id)
            if bits != 32:
                faults.append(f"an icon of {width or 256} pixels has {bits} bits a pixel")
        if sorted(sizes) != ICON_SIZES:
            faults.append(f"icon sizes {sorted(sizes)}, not {ICON_SIZES}")
        missing = [i for i in ids if (RT_ICON, i) not in found]
        if missing:
            faults.append(f"the icon's images {missing} are missing")
    return faults


def main(argv):
    tool = "x86_64-w64-mingw32-objdump"
    if argv[0] == "--objdump":
        tool, argv = argv[1], argv[2:]
    assert argv[0] == "--version"
    version, program = argv[1], argv[2]
    faults = check(tool, program, version)
    for fault in faults:
        print(fault)
    print("the resources are as they should be" if not faults else "FAIL")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
