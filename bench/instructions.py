#!/usr/bin/env python3
"""Start-up in instructions (callgrind), repeatable on a busy machine: the program's start-up probe
against the same window written by hand in Qt Widgets (bench/peers/qt) and against a bare window.

usage: instructions.py BENCH_DIR [OUT_DIR]
BENCH_DIR holds numira_startup_probe, numira_peer_window_probe and numira_bare_window_probe (the
release build's bench/). OUT_DIR keeps each probe's callgrind.out for callgrind_annotate.
"""
import os
import re
import subprocess
import sys
import tempfile

PROBES = {"numira": "numira_startup_probe", "peer": "numira_peer_window_probe", "bare": "numira_bare_window_probe"}


def instructions(probe, out):
    with tempfile.TemporaryDirectory(prefix="numira-callgrind-") as runtime:
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("QT_") and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime)
        done = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", probe], env=env,
                              capture_output=True, text=True, timeout=900, check=True)
    return int(re.search(r"Collected : (\d+)", done.stderr).group(1))


def main():
    bench, keep = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="numira-callgrind-out-")
    os.makedirs(keep, exist_ok=True)
    counts = {name: instructions(os.path.join(bench, binary), os.path.join(keep, f"callgrind.out.{name}"))
              for name, binary in PROBES.items()}
    for name, n in counts.items():
        print(f"{name:7} {n / 1e6:8.1f} M instructions")
    print(f"numira / peer {counts['numira'] / counts['peer']:.3f}; numira / bare {counts['numira'] / counts['bare']:.3f}"
          f"; callgrind files in {keep}")


if __name__ == "__main__":
    main()
