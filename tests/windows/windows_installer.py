#!/usr/bin/env python3
"""Numira's Windows Installer package, as school IT deploys it.

usage: windows_installer.py package --source DIR --version V Numira-V.msi
       windows_installer.py wine --source DIR --version V --cmake CMAKE Numira-V.msi Numira.exe

package reads the package back with msiinfo: what Apps & features and an upgrade go by.

wine installs it silently under Wine in a prefix of its own, on a display of its own: the program
lands under Program Files as built, with its Start menu shortcut and uninstall entry; the installed
program shows the board and ends with 0 on Exit; removal leaves nothing behind; and a package of a
later version, built from the same source, replaces an installed one in place.
"""

import argparse
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from desktops import Desktop, Failure  # noqa: E402
from lesson_e2e import EXIT, Lesson, Numira, centre, close_with  # noqa: E402

# The one UpgradeCode of every Numira package ever: a package with another one would install beside
# the old one instead of replacing it.
UPGRADE_CODE = "{10DB8018-E934-417C-8C62-51A6EB24AD53}"
PRODUCT_NAME = "Numira"
MANUFACTURER = "Numira developers"
MAX_SIZE = 1_500_000  # bytes: small enough to hand out over any school network

PROGRAM = r"C:\Program Files\Numira\Numira.exe"
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
# Where Windows Installer keeps what it knows of an installed product.
INSTALLER_KEYS = (r"HKCR\Installer", r"HKLM\Software\Microsoft\Windows\CurrentVersion\Installer",
                  r"HKCU\Software\Microsoft\Installer")


def msi_table(msi, table):
    """A table of the package as rows of column: value."""
    done = subprocess.run(["msiinfo", "export", str(msi), table], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise Failure(f"msiinfo could not read the {table} table of {msi}: {done.stderr.strip()}")
    lines = done.stdout.splitlines()
    names = lines[0].split("\t")
    # The .idt text form: column names, column types, then the table's name and keys.
    return [dict(zip(names, line.split("\t"))) for line in lines[3:] if line]


def properties(msi):
    return {row["Property"]: row["Value"] for row in msi_table(msi, "Property")}


def packed(guid):
    """A GUID as Windows Installer writes it into registry key names."""
    g = guid.strip("{}").replace("-", "").upper()
    return g[7::-1] + g[11:7:-1] + g[15:11:-1] + "".join(g[i + 1] + g[i] for i in range(16, 32, 2))


def digest(path):
    return hashlib.sha256(Path(path).read_bytes()).hexdigest()


def check_package(msi, source, version):
    """What the package says of itself, as msiinfo reads it."""
    size = msi.stat().st_size
    print(f"{msi.name}: {size} bytes")
    if size >= MAX_SIZE:
        raise Failure(f"{msi.name} is {size} bytes, not under {MAX_SIZE}")
    props = properties(msi)
    print("Property table:")
    for name in ("ProductName", "ProductVersion", "Manufacturer", "ProductCode", "UpgradeCode", "ALLUSERS",
                 "ARPPRODUCTICON"):
        print(f"  {name}\t{props.get(name, '(missing)')}")
    want = {"ProductName": PRODUCT_NAME, "ProductVersion": version, "Manufacturer": MANUFACTURER,
            "UpgradeCode": UPGRADE_CODE, "ALLUSERS": "1"}
    bad = [f"{k} is {props.get(k)!r}, not {v!r}" for k, v in want.items() if props.get(k) != v]
    if not re.fullmatch(r"\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}", props.get("ProductCode", "")):
        bad.append(f"ProductCode is {props.get('ProductCode')!r}, not a GUID")
    icon = props.get("ARPPRODUCTICON")
    icons = {row["Name"] for row in msi_table(msi, "Icon")}
    if icon not in icons:
        bad.append(f"ARPPRODUCTICON is {icon!r}, which is not in the Icon table ({sorted(icons)})")
    else:
        data = subprocess.run(["msiinfo", "extract", str(msi), f"Icon.{icon}"], capture_output=True, timeout=60)
        if data.stdout != (source / "resources" / "numira.ico").read_bytes():
            bad.append(f"the icon {icon} is not resources/numira.ico")
    if bad:
        raise Failure(f"{msi.name}'s Property table: " + "; ".join(bad))


def build_package(cmake, source, version, program, folder):
    """A package of another version from the same source, built the way the build makes it."""
    out = Path(folder) / f"Numira-{version}.msi"
    done = subprocess.run([cmake, f"-DVERSION={version}", f"-DPROGRAM={program}", f"-DOUTPUT={out}", "-P",
                           str(source / "resources" / "windows" / "msi.cmake")],
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise Failure(f"building {out.name} failed:\n{done.stdout}{done.stderr}")
    return out


def later(version):
    parts = version.split(".")
    return ".".join(parts[:-1] + [str(int(parts[-1]) + 1)])


class Machine:
    """A Windows PC under Wine, on a display of its own, that packages are installed on."""

    def __init__(self, desk):
        self.desk = desk
        self.wine = desk.launcher.wine
        self.drive_c = Path(self.wine.env["WINEPREFIX"]) / "drive_c"
        self.count = 0

    def msiexec(self, what, msi):
        """msiexec /i or /x, silent, as a deployment tool runs it."""
        self.count += 1
        began = time.monotonic()
        self.wine.run(f"msiexec-{self.count}", ["wine", "msiexec", what, "Z:" + str(msi).replace("/", "\\"), "/qn"])
        print(f"  msiexec {what} {msi.name} /qn: exit status 0 ({time.monotonic() - began:.1f} s)")

    def reg_query(self, key):
        """Every key under key with its values, as {key: {name: value}}; empty when there is no key."""
        self.count += 1
        name = f"reg-{self.count}"
        if self.wine.run(name, ["wine", "reg", "query", key, "/s"], check=False) != 0:
            return {}
        keys, current = {}, None
        for line in self.desk.log(name).splitlines():
            if line.startswith("HKEY_"):
                current = keys.setdefault(line.strip(), {})
            elif current is not None:
                m = re.match(r"^ {4}(.*?) {4}(REG_\w+) {4}?(.*)$", line)
                if m:
                    current[m.group(1)] = m.group(3)
        return keys

    def path(self, windows_path):
        drive, rest = windows_path.split(":", 1)
        assert drive.upper() == "C"
        return self.drive_c.joinpath(*rest.strip("\\").split("\\"))

    def shortcuts(self):
        """Numira's Start menu shortcuts: Wine files one for all users under the user's own Start menu."""
        found = list(self.drive_c.glob("users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Numira.lnk"))
        found += list(self.drive_c.glob("ProgramData/Microsoft/Windows/Start Menu/Programs/Numira.lnk"))
        return found

    def uninstall_entries(self):
        return {key: values for key, values in self.reg_query(UNINSTALL).items()
                if values.get("DisplayName") == PRODUCT_NAME}

    def check_installed(self, exe, source, version, product_code):
        """The program as built under Program Files, its shortcut, and one uninstall entry, this one."""
        installed = self.path(PROGRAM)
        if not installed.is_file():
            raise Failure(f"{PROGRAM} is not there after the install")
        if digest(installed) != digest(exe):
            raise Failure(f"{PROGRAM} is not the built {exe.name}")
        links = self.shortcuts()
        if len(links) != 1:
            raise Failure(f"{len(links)} Start menu shortcuts instead of one: {links}")
        target = links[0].read_bytes()
        if PROGRAM.encode() not in target and PROGRAM.encode("utf-16-le") not in target:
            raise Failure(f"the shortcut {links[0].name} does not lead to {PROGRAM}")
        entries = self.uninstall_entries()
        if len(entries) != 1:
            raise Failure(f"{len(entries)} uninstall entries named {PRODUCT_NAME} instead of one: {sorted(entries)}")
        key, values = next(iter(entries.items()))
        want = {"DisplayVersion": version, "Publisher": MANUFACTURER, "DisplayIcon": PROGRAM}
        bad = [f"{k} is {values.get(k)!r}, not {v!r}" for k, v in want.items() if values.get(k) != v]
        if not key.endswith("\\" + product_code):
            bad.append(f"it is {key}, not the package's ProductCode {product_code}")
        # Apps & features takes the icon from what Windows Installer registers for the product.
        product = self.reg_query(rf"HKCR\Installer\Products\{packed(product_code)}")
        icon = next(iter(product.values()), {}).get("ProductIcon")
        if not icon:
            bad.append("Windows Installer registered no product icon")
        elif not self.path(icon).is_file() or digest(self.path(icon)) != digest(source / "resources" / "numira.ico"):
            bad.append(f"the product icon {icon} is not resources/numira.ico")
        if bad:
            raise Failure("the uninstall entry: " + "; ".join(bad))
        print(f"  installed: {PROGRAM} as built, {links[0].relative_to(self.drive_c)}, "
              f"uninstall entry {key.rsplit(chr(92), 1)[1]} (Numira {version}, {MANUFACTURER}, icon)")

    def records(self, codes):
        """What the system keeps of the products or upgrade code given: uninstall entries, Windows
        Installer's registrations and its cache folders."""
        found = [str(p.relative_to(self.drive_c)) for p in (self.drive_c / "windows" / "Installer").glob("*")
                 if any(code in p.name for code in codes)]
        found += [key for key in self.reg_query(UNINSTALL) if any(code in key for code in codes)]
        squashed = [packed(code) for code in codes]
        for root in INSTALLER_KEYS:
            for key, values in self.reg_query(root).items():
                if any(code in key or any(code in v for v in values.values()) for code in squashed):
                    found.append(key)
        return found

    def check_removed(self, product_codes):
        """Nothing of the package is left: no file or folder of its name, no cached copy of it, no
        uninstall entry, nothing Windows Installer kept of it."""
        left = [str(p.relative_to(self.drive_c)) for p in self.drive_c.rglob("*") if "numira" in p.name.lower()]
        left += [str(p.relative_to(self.drive_c)) for p in (self.drive_c / "windows" / "Installer").glob("*.msi")]
        left += [f"{key} ({values.get('DisplayName')})" for key, values in self.uninstall_entries().items()]
        left += self.records([UPGRADE_CODE, *product_codes])
        if left:
            raise Failure("after the removal these are left:\n  " + "\n  ".join(sorted(set(left))))
        print("  removed: nothing of the package is left")

    def play(self):
        """Starts the installed program as the shortcut does, sees the board and clicks Exit."""
        began = time.monotonic()
        app = Numira(self.desk, PROGRAM)
        app.wait_active()
        lesson = Lesson(app, os.environ.get("NUMIRA_SCREENSHOTS"))
        lesson.wait_board("the installed program did not show the board of 1 to 100")
        close_with(app, "clicking Exit", lambda: lesson.click_at(centre(EXIT)))
        print(f"  ran {PROGRAM}: the board showed, Exit ended it with 0 ({time.monotonic() - began:.1f} s)")


def check_under_wine(msi, exe, source, version, cmake, workdir):
    newer_version = later(version)
    newer = build_package(cmake, source, newer_version, exe, workdir)
    code = properties(msi)["ProductCode"]
    newer_code = properties(newer)["ProductCode"]
    with Desktop(workdir, "openbox", wine_dpi=96) as desk:
        pc = Machine(desk)
        print("install:")
        pc.msiexec("/i", msi)
        pc.check_installed(exe, source, version, code)
        print("run:")
        pc.play()
        print("remove:")
        pc.msiexec("/x", msi)
        pc.check_removed([code])
        print(f"upgrade to {newer_version}:")
        pc.msiexec("/i", msi)
        pc.msiexec("/i", newer)
        pc.check_installed(exe, source, newer_version, newer_code)
        replaced = pc.records([code])
        if replaced:
            raise Failure(f"{version} is still registered beside {newer_version}:\n  " + "\n  ".join(replaced))
        print(f"  {version} is gone: the new version replaced it in place")
        pc.msiexec("/x", newer)
        pc.check_removed([code, newer_code])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mode", choices=("package", "wine"))
    parser.add_argument("--source", type=Path, required=True, help="the source tree")
    parser.add_argument("--version", required=True, help="the project's version")
    parser.add_argument("--cmake", help="the cmake that builds a second package")
    parser.add_argument("msi", type=Path)
    parser.add_argument("exe", type=Path, nargs="?", help="the Numira.exe the package was built from")
    args = parser.parse_args()
    if args.mode == "wine" and not (args.cmake and args.exe):
        parser.error("wine needs --cmake and the built Numira.exe")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))  # so a killed run still cleans up
    began = time.monotonic()
    try:
        if not shutil.which("msiinfo"):
            raise Failure("msiinfo is not installed (scripts/install-dependencies.sh installs it)")
        source, msi = args.source.resolve(), args.msi.resolve()
        if not msi.is_file():
            raise Failure(f"{msi} does not exist; cmake --build --preset windows-release --target msi builds it")
        if args.mode == "package":
            check_package(msi, source, args.version)
        else:
            with tempfile.TemporaryDirectory(prefix="numira-msi-") as workdir:
                check_under_wine(msi, args.exe.resolve(), source, args.version, args.cmake, workdir)
    except Failure as e:
        print(f"FAIL ({args.mode}): {e}", file=sys.stderr)
        return 1
    print(f"ok ({args.mode}, {time.monotonic() - began:.1f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
