#!/usr/bin/env python3
"""Reads back what Windows finds in the built Numira.exe: a desktop program that needs nothing but
Windows' own libraries, the version record Explorer shows, the icon and the manifest with the
loader's requests.

usage: check_windows_resources.py <source-dir> <project-version> <Numira.exe>
"""

import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPAT = "urn:schemas-microsoft-com:compatibility.v1"
SMI2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SMI2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
SUPPORTED_OS = {
    "Vista": "e2011457-1546-43c5-a5fe-008deee3d3f0",
    "7": "35138b9a-5d96-4fbd-8e2d-a2440225f93a",
    "8": "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",
    "8.1": "1f676c76-80e1-4239-95bb-83d0f6d0da78",
    "10 and 11": "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a",
}

TOOLS = {
    "x86_64-w64-mingw32-windres": "binutils-mingw-w64-x86-64",
    "x86_64-w64-mingw32-objdump": "binutils-mingw-w64-x86-64",
}

# What every Windows since Vista has: a teacher copies one file and nothing else.
SYSTEM_LIBRARIES = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "uxtheme.dll", "shell32.dll",
                    "msvcrt.dll", "advapi32.dll", "msimg32.dll"}

failures = []


def fail(message):
    failures.append(message)


def align4(n):
    return (n + 3) & ~3


def read_id(data, off):
    """A resource type or name: 0xFFFF and a number, or a NUL-terminated UTF-16 string."""
    (first,) = struct.unpack_from("<H", data, off)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, off + 2)[0], off + 4
    end = off
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[off:end].decode("utf-16-le"), end + 2


def resources(data):
    """{(type, name): bytes} from a .res file."""
    out, off = {}, 0
    while off + 8 <= len(data):
        size, header = struct.unpack_from("<II", data, off)
        rtype, p = read_id(data, off + 8)
        name, p = read_id(data, p)
        body = data[off + header : off + header + size]
        if size:  # the empty first entry only marks the file as 32-bit
            out[(rtype, name)] = body
        off = align4(off + header + size)
    return out


def version_node(data, off=0):
    """One node of a version record: (key, value bytes, value is text, children)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, off)
    end = off + length
    key_end = off + 6
    while struct.unpack_from("<H", data, key_end)[0] != 0:
        key_end += 2
    key = data[off + 6 : key_end].decode("utf-16-le")
    p = align4(key_end + 2)
    value_bytes = value_length * 2 if is_text else value_length
    value = data[p : p + value_bytes]
    p = align4(p + value_bytes)
    children = []
    while p < end:
        child = version_node(data, p)
        children.append(child)
        p = align4(p + struct.unpack_from("<H", data, p)[0])
    return key, value, bool(is_text), children


def text_of(value):
    return value.decode("utf-16-le").rstrip("\0")


def check_version(record, version):
    parts = [int(x) for x in version.split(".")]
    key, fixed, _, children = version_node(record)
    if key != "VS_VERSION_INFO":
        fail(f"version record starts with {key!r}")
        return
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIIIII", fixed)
    if signature != 0xFEEF04BD:
        fail("the version record has no fixed file information")
    packed = (parts[0] << 16 | parts[1], parts[2] << 16 | parts[3])
    if (file_ms, file_ls) != packed:
        fail(f"FILEVERSION is {file_ms >> 16}.{file_ms & 0xFFFF}.{file_ls >> 16}.{file_ls & 0xFFFF}, not {version}")
    if (product_ms, product_ls) != packed:
        fail(f"PRODUCTVERSION is {product_ms >> 16}.{product_ms & 0xFFFF}.{product_ls >> 16}.{product_ls & 0xFFFF}")

    blocks = {k: kids for k, _, _, kids in children}
    tables = {k: kids for k, _, _, kids in blocks.get("StringFileInfo", [])}
    strings = {k: text_of(v) for k, v, _, _ in tables.get("040904E4", [])}
    if "040904E4" not in tables:
        fail(f"no string block 040904E4 (U.S. English, Windows Latin-1); blocks: {sorted(tables)}")
    expected = {"FileDescription": "Numira", "ProductName": "Numira", "FileVersion": version, "ProductVersion": version}
    for name, want in expected.items():
        if strings.get(name) != want:
            fail(f"{name} is {strings.get(name)!r}, not {want!r}")
    # Explorer picks the string block through the translation list; the two must agree.
    translations = {k: v for k, v, _, _ in blocks.get("VarFileInfo", [])}
    if translations.get("Translation") != struct.pack("<HH", 0x0409, 1252):
        fail(f"Translation is {translations.get('Translation')!r}, not 0x0409, 1252")


def check_icon(found, ico):
    group = found.get((RT_GROUP_ICON, "MAINICON"))
    if group is None:
        fail("no icon named MAINICON")
        return
    _, _, count = struct.unpack_from("<HHH", group)
    _, _, file_count = struct.unpack_from("<HHH", ico.read_bytes())
    if count != file_count:
        fail(f"MAINICON holds {count} images, numira.ico {file_count}")
    for i in range(count):
        (icon_id,) = struct.unpack_from("<H", group, 6 + i * 14 + 12)
        if (RT_ICON, icon_id) not in found:
            fail(f"MAINICON refers to missing image {icon_id}")


def check_manifest(text, version):
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        fail(f"the embedded manifest does not parse: {e}")
        return
    if root.tag != f"{{{ASM_V1}}}assembly" or root.get("manifestVersion") != "1.0":
        fail(f"the manifest's root is {root.tag} version {root.get('manifestVersion')}")
    own = root.find(f"{{{ASM_V1}}}assemblyIdentity")
    if own is None or own.get("version") != version:
        fail(f"the manifest names version {None if own is None else own.get('version')}, not {version}")

    controls = [
        a
        for a in root.findall(f"{{{ASM_V1}}}dependency/{{{ASM_V1}}}dependentAssembly/{{{ASM_V1}}}assemblyIdentity")
        if a.get("name") == "Microsoft.Windows.Common-Controls"
    ]
    want = {"type": "win32", "version": "6.0.0.0", "publicKeyToken": "6595b64144ccf1df", "processorArchitecture": "*"}
    if not controls or any(controls[0].get(k) != v for k, v in want.items()):
        fail(f"no dependency on Common Controls 6: {[c.attrib for c in controls]}")

    level = root.find(
        f"{{{ASM_V3}}}trustInfo/{{{ASM_V3}}}security/{{{ASM_V3}}}requestedPrivileges/{{{ASM_V3}}}requestedExecutionLevel"
    )
    if level is None or level.get("level") != "asInvoker" or level.get("uiAccess") != "false":
        fail(f"execution level is {None if level is None else level.attrib}, not asInvoker without uiAccess")

    ids = {
        (entry.get("Id") or "").strip("{}").lower()
        for entry in root.findall(f"{{{COMPAT}}}compatibility/{{{COMPAT}}}application/{{{COMPAT}}}supportedOS")
    }
    for name, guid in SUPPORTED_OS.items():
        if guid not in ids:
            fail(f"Windows {name} ({guid}) is not declared supported")
    for unknown in sorted(ids - set(SUPPORTED_OS.values())):
        fail(f"unknown supportedOS Id {unknown}")

    settings = f"{{{ASM_V3}}}application/{{{ASM_V3}}}windowsSettings"
    aware = root.findtext(f"{settings}/{{{SMI2005}}}dpiAware")
    if (aware or "").strip().lower() != "true/pm":
        fail(f"dpiAware is {aware!r}, not True/PM")
    # Where both are given, Windows 10 follows dpiAwareness; it must not undo the per-monitor request.
    awareness = root.findtext(f"{settings}/{{{SMI2016}}}dpiAwareness")
    if awareness is not None:
        first = awareness.split(",")[0].strip().lower()
        if first not in ("permonitorv2", "permonitor"):
            fail(f"dpiAwareness {awareness!r} overrides the per-monitor request")


def run(args, what):
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        print(f"FAIL: {what}: " + " ".join(args) + "\n" + result.stdout + result.stderr)
    return result


def main():
    missing = [f"{tool} ({package})" for tool, package in TOOLS.items() if shutil.which(tool) is None]
    if missing:
        print("FAIL: not installed: " + ", ".join(missing) + "; scripts/install-dependencies.sh installs them")
        return 1
    source, version, program = Path(sys.argv[1]).resolve(), sys.argv[2], Path(sys.argv[3]).resolve()
    resdir = source / "resources"
    if len(version.split(".")) != 4:
        print(f"FAIL: the project version {version} has not the four parts a Windows version record needs")
        return 1
    if not program.is_file():
        print(f"FAIL: {program} does not exist; cmake --preset windows-release && "
              "cmake --build --preset windows-release builds it")
        return 1

    headers = run(["x86_64-w64-mingw32-objdump", "-p", str(program)], "reading the program's headers")
    if headers.returncode != 0:
        return 1
    # A desktop program: started from Explorer it must not open a console window as well.
    if "(Windows GUI)" not in headers.stdout:
        fail("the program is not built for the Windows GUI subsystem")
    imports = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers.stdout)}
    if not imports:
        fail("the program's import table lists no library at all")
    for name in sorted(imports - SYSTEM_LIBRARIES):
        fail(f"the program needs {name}, which Windows does not bring")

    with tempfile.TemporaryDirectory(prefix="numira-res-") as scratch:
        res = Path(scratch) / "numira.res"
        if run(["x86_64-w64-mingw32-windres", "-J", "coff", "-i", str(program), "-O", "res", "-o", str(res)],
               "reading the program's resources").returncode != 0:
            return 1
        data = res.read_bytes()

    found = resources(data)
    record = found.get((RT_VERSION, 1))
    if record is None:
        fail("no version record")
    else:
        check_version(record, version)
    check_icon(found, resdir / "numira.ico")
    manifest = found.get((RT_MANIFEST, 1))
    if manifest is None:
        fail("no manifest under resource id 1, where the loader looks for a program's manifest")
    else:
        if manifest != (resdir / "numira.manifest").read_bytes():
            fail("the embedded manifest differs from numira.manifest")
        check_manifest(manifest, version)

    for f in failures:
        print("FAIL:", f)
    if failures:
        return 1
    print(f"version record {version}, icon and manifest as Windows expects them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
