#!/usr/bin/env python3
"""Numira.exe against the same window written by hand in Win32 (bench/peers/win32), under Wine:
from `wine PROGRAM.exe` to the whole board on the screen, run alternately, medians.

usage: wine_bench.py NUMIRA_EXE PEER_EXE [PAIRS [OLDER_NUMIRA_EXE]]
With an older Numira.exe, it takes its turn in each round as well, against the same peer.

Each run has a display of its own (Xvfb with openbox) and a copy of one Wine prefix made at the
start; Wine's own services are started in it before the clock starts, so the time is the program's.
board_watch (built here with cc) grabs the screen every 5 ms and says when all 100 cells show.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
from desktops import Desktop, die_with_parent  # noqa: E402

WINE_ENV = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}


def wine_env(desk, prefix):
    return dict(desk.env, WINEPREFIX=prefix, **WINE_ENV)


def quiet(cmd, env, timeout=180):
    subprocess.run(cmd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=timeout, check=True, preexec_fn=die_with_parent)


def make_template(work):
    template = os.path.join(work, "template")
    os.makedirs(os.path.join(work, "template-desk"))
    with Desktop(os.path.join(work, "template-desk"), "openbox") as desk:
        env = wine_env(desk, template)
        quiet(["wineboot", "-i"], env)
        # Wine lists the installed faces in the prefix the first time a program draws text; the
        # copies then start with that list, as a prefix that has run a program before does.
        notepad = desk.spawn("notepad", ["wine", "notepad"], env=env)
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline and not subprocess.run(
                ["xdotool", "search", "--name", "Notepad"], env=desk.env, capture_output=True).stdout.strip():
            time.sleep(0.2)
        quiet(["wineserver", "-k"], env)
        notepad.wait(30)
        quiet(["wineserver", "-w"], env)
    return template


def one_run(work, template, exe, watch, n):
    folder = os.path.join(work, f"run{n}")
    os.makedirs(folder)
    with Desktop(folder, "openbox") as desk:
        prefix = os.path.join(folder, "prefix")
        subprocess.run(["cp", "-a", template, prefix], check=True)
        env = wine_env(desk, prefix)
        desk.spawn("wineserver", ["wineserver", "--foreground", "--persistent"], env=env)
        quiet(["wine", "cmd", "/c", "exit"], env)  # Wine's services up before the clock starts
        watcher = subprocess.Popen([watch, "60"], env=desk.env, stdout=subprocess.PIPE, text=True,
                                   preexec_fn=die_with_parent)
        try:
            if watcher.stdout.readline().strip() != "ready":
                raise SystemExit("board_watch did not start")
            start = time.monotonic()
            desk.spawn("program", ["wine", exe], env=env)
            seen = watcher.stdout.readline().strip()
            if watcher.wait(70) != 0 or not seen:
                raise SystemExit(f"{exe}: no whole board within 60 s")
            return float(seen) - start
        finally:
            if watcher.poll() is None:
                watcher.kill()
            subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=30)


def main():
    programs = {"numira": os.path.abspath(sys.argv[1]), "peer": os.path.abspath(sys.argv[2])}
    pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    if len(sys.argv) > 4:
        programs["before"] = os.path.abspath(sys.argv[4])
    work = tempfile.mkdtemp(prefix="numira-wine-bench-")
    try:
        watch = os.path.join(work, "board_watch")
        subprocess.run(["cc", "-O2", os.path.join(HERE, "board_watch.c"), "-lX11", "-o", watch], check=True)
        template = make_template(work)
        times = {name: [] for name in programs}
        n = 0
        for i in range(pairs):
            order = list(programs.items())
            for name, exe in order if i % 2 == 0 else reversed(order):
                n += 1
                times[name].append(one_run(work, template, exe, watch, n))
            print(f"round {i + 1}: " + ", ".join(f"{k} {v[-1] * 1000:.0f} ms" for k, v in times.items()),
                  file=sys.stderr)
        med = {k: statistics.median(v) for k, v in times.items()}
        print(f"{pairs} rounds, alternating; wine to the whole board, medians: "
              + ", ".join(f"{k} {v * 1000:.0f} ms" for k, v in med.items()))
        for name in (k for k in programs if k != "peer"):
            ratios = [a / b for a, b in zip(times[name], times["peer"])]
            print(f"{name} / peer: ratio of medians {med[name] / med['peer']:.2f}, median of round ratios "
                  f"{statistics.median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f})")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
