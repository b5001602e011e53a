#!/usr/bin/env python3
"""Builds the Debian package from a clean copy of the sources, checks it with lintian, installs it
with apt, starts the installed program on a display of its own and ends it with Exit, then purges
the package and checks that nothing it brought is left.

Installing changes the machine, so this runs only where it is asked for (scripts/test.sh asks on
CI's throw-away machine) and never touches a numira the machine already has.

usage: check_package.py <source-dir> <project-version>
"""

import gzip
import io
import os
import shutil
import signal
import subprocess
import sys
import tarfile
import tempfile
import time
from pathlib import Path

PACKAGE = "numira"
DEBIAN_REVISION = "1"

# Where a desktop, a software centre, man and the user look for what the package brings.
EXPECTED = {
    "/usr/bin/Numira",
    "/usr/share/applications/numira.desktop",
    "/usr/share/metainfo/org.numira.Numira.metainfo.xml",
    "/usr/share/icons/hicolor/32x32/apps/numira.png",
    "/usr/share/icons/hicolor/48x48/apps/numira.png",
    "/usr/share/icons/hicolor/256x256/apps/numira.png",
    "/usr/share/icons/hicolor/scalable/apps/numira.svg",
    "/usr/share/man/man1/Numira.1.gz",
    "/usr/share/doc/numira/copyright",
    "/usr/share/doc/numira/changelog.Debian.gz",
    "/usr/share/lintian/overrides/numira",
}
DEP5 = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"

TOOLS = {"git": "git", "dpkg-buildpackage": "dpkg-dev", "dh": "debhelper", "fakeroot": "fakeroot",
         "lintian": "lintian", "apt-get": "apt", "Xvfb": "xvfb", "xdotool": "xdotool"}

failures = []


class Stop(Exception):
    """A step failed in a way that leaves nothing further worth checking."""


def fail(message):
    failures.append(message)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def tail(text, lines=40):
    return "\n".join(text.splitlines()[-lines:])


def apt(command, *args, cwd=None):
    # Waits for a dpkg lock another install holds rather than failing at once.
    return run(["apt-get", "-o", "DPkg::Lock::Timeout=600", command, "-y", *args], cwd=cwd,
               env={**os.environ, "DEBIAN_FRONTEND": "noninteractive"}, timeout=1200)


def package_status():
    """dpkg's word for the package's state, or None when dpkg has never heard of it."""
    result = run(["dpkg-query", "-W", "-f=${Status}", PACKAGE])
    return result.stdout.split()[-1] if result.returncode == 0 and result.stdout.strip() else None


def installed_packages():
    listed = run(["dpkg-query", "-W", "-f=${binary:Package} ${Status}\n"]).stdout.splitlines()
    return {line.split()[0] for line in listed if line.endswith(" installed")}


def copy_sources(source, into):
    """What a fresh clone holds plus the work not yet committed: no build or dist folders."""
    listed = run(["git", "-c", "safe.directory=*", "-C", str(source), "ls-files", "-z", "--cached", "--others",
                  "--exclude-standard"])
    if listed.returncode != 0:
        raise Stop(f"git cannot list the sources in {source}: {listed.stderr.strip()}")
    for name in filter(None, listed.stdout.split("\0")):
        origin = source / name
        if not os.path.lexists(origin):  # deleted but not yet committed
            continue
        target = into / name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(origin, target, follow_symlinks=False)


def build(tree, deb):
    env = {**os.environ, "DEB_BUILD_OPTIONS": f"nocheck parallel={os.cpu_count() or 1}"}
    began = time.monotonic()
    result = run(["dpkg-buildpackage", "-us", "-uc", "-b"], cwd=tree, env=env, timeout=1800)
    took = time.monotonic() - began
    if result.returncode != 0:
        raise Stop(f"dpkg-buildpackage failed (status {result.returncode}):\n{tail(result.stdout + result.stderr)}")
    if not deb.is_file():
        made = sorted(p.name for p in tree.parent.glob("*.deb"))
        raise Stop(f"dpkg-buildpackage made {made}, not {deb.name}")
    print(f"built {deb.name} ({deb.stat().st_size // 1024} kB) in {took:.0f} s")


def check_lintian(deb):
    result = run(["lintian", "--fail-on", "error,warning", str(deb)])
    tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
    if result.returncode != 0 or tags:
        fail(f"lintian reports errors or warnings (status {result.returncode}):\n{result.stdout}{result.stderr}")


def contents(deb):
    """Every path the package puts on the system, as dpkg names them."""
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(deb)], capture_output=True, check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(tar)) as archive:
        return {os.path.normpath("/" + name) for name in archive.getnames()} - {"/"}


def check_installed(owned):
    files = {p for p in owned if not os.path.isdir(p)}
    for missing in sorted(EXPECTED - files):
        fail(f"the package does not install {missing}")
    for extra in sorted(files - EXPECTED):
        fail(f"the package installs {extra}, which nothing expects")
    for path in sorted(EXPECTED & files):
        if not os.path.isfile(path):
            fail(f"{path} is listed by dpkg but is not on the system")
    if os.path.isfile("/usr/bin/Numira") and not os.access("/usr/bin/Numira", os.X_OK):
        fail("/usr/bin/Numira is not executable")
    page = Path("/usr/share/man/man1/Numira.1.gz")
    if page.is_file() and not gzip.decompress(page.read_bytes()).decode(errors="replace").startswith(".TH NUMIRA 1"):
        fail(f"{page} is not the Numira(1) manual page")
    copyright = Path("/usr/share/doc/numira/copyright")
    if copyright.is_file() and copyright.read_text(encoding="utf-8").splitlines()[:1] != [DEP5]:
        fail(f"{copyright} is not in the machine-readable format")


def check_runs(source):
    found = shutil.which("Numira")
    if found != "/usr/bin/Numira":
        fail(f"Numira on the PATH is {found}, not the installed /usr/bin/Numira")
        return
    # The board is there with no window manager to give the focus, and Exit ends the program with 0.
    e2e = source / "tests/e2e/lesson_e2e.py"
    result = run([sys.executable, str(e2e), "--desktop", "bare", "--mode", "scaled_start", found], timeout=600)
    if result.returncode != 0:
        fail(f"the installed Numira did not show its board and end with Exit:\n{result.stdout}{result.stderr}")


def install_run_purge(source, deb):
    paths = contents(deb)
    existed = {p for p in paths if os.path.lexists(p)}
    packages = installed_packages()
    owned = set()
    # Run from the package's folder, as the README shows: apt takes a path, not a name.
    result = apt("install", f"./{deb.name}", cwd=deb.parent)
    installed = package_status() not in (None, "not-installed")
    try:
        if result.returncode != 0:
            raise Stop(f"apt-get install ./{deb.name} failed:\n{tail(result.stdout + result.stderr)}")
        owned = set(run(["dpkg", "-L", PACKAGE]).stdout.splitlines()) - {"/."}
        check_installed(owned)
        check_runs(source)
    finally:
        if installed:
            # Stopped halfway, the purge would leave the package on the machine: it finishes first.
            signal.signal(signal.SIGTERM, signal.SIG_IGN)
            result = apt("purge", PACKAGE)
            if result.returncode != 0:
                fail(f"apt-get purge {PACKAGE} failed:\n{tail(result.stdout + result.stderr)}")
    left = sorted(p for p in owned | paths if p not in existed and os.path.lexists(p))
    if left:
        fail(f"left after purging: {left}")
    brought = sorted(installed_packages() - packages)
    if brought:
        fail(f"installing {PACKAGE} brought in {brought}, which purging it leaves on the machine: "
             "scripts/install-dependencies.sh does not install them")
    result = run(["dpkg", "-s", PACKAGE])
    if result.returncode == 0 or "is not installed" not in result.stderr:
        fail(f"after purging, dpkg -s {PACKAGE} says:\n{result.stdout}{result.stderr}")


def main():
    source, version = Path(sys.argv[1]).resolve(), sys.argv[2]
    if os.geteuid() != 0:
        print("This test installs and purges a package, so it must run as root.", file=sys.stderr)
        return 1
    status = package_status()
    if status not in (None, "not-installed"):
        print(f"{PACKAGE} is already on this machine ({status}), and this test will not purge it.", file=sys.stderr)
        return 1
    missing = [f"{tool} ({package})" for tool, package in TOOLS.items() if shutil.which(tool) is None]
    if missing:
        print("Not installed: " + ", ".join(missing) + "; scripts/install-dependencies.sh installs them.",
              file=sys.stderr)
        return 1
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))  # so a killed run still purges
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    with tempfile.TemporaryDirectory(prefix="numira-package-") as scratch:
        tree = Path(scratch) / "numira"
        deb = Path(scratch) / f"{PACKAGE}_{version}-{DEBIAN_REVISION}_{arch}.deb"
        try:
            copy_sources(source, tree)
            build(tree, deb)
            check_lintian(deb)
            install_run_purge(source, deb)
        except Stop as e:
            fail(str(e))
        except subprocess.TimeoutExpired as e:
            fail(f"{' '.join(e.cmd)} was still running after {e.timeout:.0f} s")
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    if failures:
        return 1
    print("built, lint-clean, installed, ran, purged: nothing left behind")
    return 0


if __name__ == "__main__":
    sys.exit(main())
