#!/usr/bin/env python3
"""Start-up cost of the lesson against a bare Qt window, run alternately in the same session.

usage: startup.py STARTUP_PROBE BARE_PROBE [RUNS]
Prints the median and the least CPU time and peak resident memory of each, and their ratios.
"""
import os
import statistics
import subprocess
import sys


def measure(probe, env):
    out = subprocess.run([probe], env=env, capture_output=True, text=True, timeout=60, check=True).stdout
    fields = out.split()
    return float(fields[fields.index("cpu_seconds") + 1]), int(fields[fields.index("peak_rss_kib") + 1])


def main():
    lesson, bare = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    results = {"lesson": [], "bare": []}
    measure(lesson, env)  # warm the font cache and the page cache for both
    measure(bare, env)
    for _ in range(runs):
        results["lesson"].append(measure(lesson, env))
        results["bare"].append(measure(bare, env))
    print(f"platform {env['QT_QPA_PLATFORM']}, {runs} runs each, alternating")
    # CPU time on a shared machine is noisy; the least of many runs is the steadiest estimate of
    # the work itself, the median says what a typical start costs.
    for name, pick in (("median", statistics.median), ("least", min)):
        cpu = {k: pick(c for c, _ in v) for k, v in results.items()}
        rss = {k: pick(r for _, r in v) for k, v in results.items()}
        print(f"{name:6}: lesson cpu {cpu['lesson'] * 1000:.1f} ms, rss {rss['lesson'] / 1024:.1f} MiB; "
              f"bare cpu {cpu['bare'] * 1000:.1f} ms, rss {rss['bare'] / 1024:.1f} MiB; "
              f"ratio cpu {cpu['lesson'] / cpu['bare']:.3f}, rss {rss['lesson'] / rss['bare']:.3f}")

if __name__ == "__main__":
    main()
