#!/usr/bin/env python3
"""Installs a build into a scratch root as a package would (prefix /usr) and checks what a
desktop, a software centre and the README's uninstall recipe will meet there.

usage: check_install.py <build-dir> <project-version>
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

EXPECTED = {
    "usr/bin/Numira",
    "usr/share/applications/numira.desktop",
    "usr/share/metainfo/org.numira.Numira.metainfo.xml",
    "usr/share/icons/hicolor/32x32/apps/numira.png",
    "usr/share/icons/hicolor/48x48/apps/numira.png",
    "usr/share/icons/hicolor/256x256/apps/numira.png",
    "usr/share/icons/hicolor/scalable/apps/numira.svg",
    "usr/share/licenses/numira/LICENSE",
}
NO_DISPLAY = "Numira cannot start: no display could be opened (is DISPLAY set?)."

TOOLS = {"cmake": "cmake", "desktop-file-validate": "desktop-file-utils", "appstreamcli": "appstream", "xargs": "findutils"}

failures = []


def fail(message):
    failures.append(message)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def files_under(root):
    return {str(p.relative_to(root)) for p in root.rglob("*") if p.is_file() or p.is_symlink()}


def png_size(path):
    data = path.read_bytes()[:24]
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def desktop_entry(path):
    entry, group = {}, None
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("["):
            group = line.strip("[]")
        elif group == "Desktop Entry" and "=" in line:
            key, value = line.split("=", 1)
            entry[key.strip()] = value.strip()
    return entry


def check_tree(root, version):
    found = files_under(root)
    for missing in sorted(EXPECTED - found):
        fail(f"not installed: /{missing}")
    for extra in sorted(found - EXPECTED):
        fail(f"installed but not expected: /{extra}")

    binary = root / "usr/bin/Numira"
    if binary.is_file():
        if not os.access(binary, os.X_OK):
            fail("/usr/bin/Numira is not executable")
        # Without a display the installed program must still load its libraries and say why it
        # cannot start, which shows it does not lean on anything left in the build tree.
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("QT_") and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        result = run([str(binary)], env=env, timeout=60)
        if result.returncode != 1 or result.stderr.strip() != NO_DISPLAY:
            fail(f"installed program without a display: status {result.returncode}, stderr {result.stderr!r}")

    for size in (32, 48, 256):
        icon = root / f"usr/share/icons/hicolor/{size}x{size}/apps/numira.png"
        if icon.is_file() and png_size(icon) != (size, size):
            fail(f"{icon.relative_to(root)} is {png_size(icon)}, not {size}x{size}")
    svg = root / "usr/share/icons/hicolor/scalable/apps/numira.svg"
    if svg.is_file():
        try:
            if ET.parse(svg).getroot().tag != "{http://www.w3.org/2000/svg}svg":
                fail("the scalable icon is not an SVG document")
        except ET.ParseError as e:
            fail(f"the scalable icon does not parse: {e}")

    desktop = root / "usr/share/applications/numira.desktop"
    if desktop.is_file():
        result = run(["desktop-file-validate", str(desktop)])
        problems = [l for l in result.stdout.splitlines() if "error:" in l or "warning:" in l]
        if result.returncode != 0 or problems:
            fail("desktop-file-validate:\n" + result.stdout + result.stderr)
        entry = desktop_entry(desktop)
        command = entry.get("Exec", "").split()[:1]
        if command != ["Numira"] or not (root / "usr/bin" / command[0]).is_file():
            fail(f"Exec={entry.get('Exec')} does not start the installed program")
        if entry.get("Icon") != "numira":
            fail(f"Icon={entry.get('Icon')} is not the installed icon name numira")

    metainfo = root / "usr/share/metainfo/org.numira.Numira.metainfo.xml"
    if metainfo.is_file():
        result = run(["appstreamcli", "validate", "--no-net", "--strict", str(metainfo)])
        if result.returncode != 0:
            fail("appstreamcli validate:\n" + result.stdout + result.stderr)
        component = ET.parse(metainfo).getroot()
        if component.findtext("id") != "org.numira.Numira":
            fail(f"metainfo id {component.findtext('id')!r} does not match its file name")
        launchable = component.findtext("launchable[@type='desktop-id']")
        if launchable != desktop.name:
            fail(f"metainfo launches {launchable!r}, but the desktop entry is {desktop.name}")
        if component.findtext("provides/binary") != "Numira":
            fail(f"metainfo provides binary {component.findtext('provides/binary')!r}")
        releases = [r.get("version") for r in component.findall("releases/release")]
        if version not in releases:
            fail(f"metainfo lists releases {releases}, not this version {version}")
        licence = root / "usr/share/licenses/numira/LICENSE"
        declared = component.findtext("project_license")
        if licence.is_file() and not licence.read_text(encoding="utf-8").startswith(f"{declared} License"):
            fail(f"the installed licence is not the {declared} licence the metainfo declares")


def check_uninstall(root, manifest):
    # The manifest names the files where they go without DESTDIR, as the README's uninstall uses it.
    listed = [Path(line) for line in manifest.read_text().splitlines() if line]
    if not all(p.is_absolute() for p in listed):
        fail(f"install manifest holds relative paths: {listed}")
        return
    unlisted = files_under(root) - {str(p.relative_to("/")) for p in listed}
    if unlisted:
        fail(f"install manifest misses {sorted(unlisted)}, which uninstalling would leave behind")
    # The README's recipe, with the scratch root put before every path.
    rooted = "".join(f"{root}{p}\n" for p in listed)
    result = subprocess.run(["xargs", "rm"], input=rooted, capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"xargs rm < install_manifest.txt failed: {result.stderr}")
    left = files_under(root)
    if left:
        fail(f"files left after uninstalling: {sorted(left)}")


def main():
    missing = [f"{tool} ({package})" for tool, package in TOOLS.items() if shutil.which(tool) is None]
    if missing:
        print("FAIL: not installed: " + ", ".join(missing) + "; scripts/install-dependencies.sh installs them")
        return 1
    build, version = Path(sys.argv[1]).resolve(), sys.argv[2]
    manifest = build / "install_manifest.txt"
    with tempfile.TemporaryDirectory(prefix="numira-install-") as scratch:
        scratch = Path(scratch)
        root = scratch / "root"
        # A manifest from a real install must survive this test, or the README's uninstall would
        # no longer find the files.
        kept = scratch / "kept_manifest.txt"
        if manifest.exists():
            shutil.copy2(manifest, kept)
        try:
            result = run(["cmake", "--install", str(build), "--prefix", "/usr"], env={**os.environ, "DESTDIR": str(root)})
            if result.returncode != 0:
                fail("cmake --install failed:\n" + result.stdout + result.stderr)
            else:
                check_tree(root, version)
                shutil.copy2(manifest, scratch / "manifest.txt")
                check_uninstall(root, scratch / "manifest.txt")
        finally:
            if kept.exists():
                shutil.copy2(kept, manifest)
            elif manifest.exists():
                manifest.unlink()
    for f in failures:
        print("FAIL:", f)
    if failures:
        return 1
    print("install tree, desktop entry, metainfo, icons, licence and uninstall all as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
