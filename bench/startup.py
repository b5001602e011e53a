#!/usr/bin/env python3
"""Start-up cost of the lesson against a bare Qt window, run alternately in the same session.

usage: startup.py STARTUP_PROBE BARE_PROBE [RUNS]
Prints the median CPU time and peak resident memory of each, and their ratios.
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
    med = {k: (statistics.median(c for c, _ in v), statistics.median(r for _, r in v)) for k, v in results.items()}
    print(f"platform {env['QT_QPA_PLATFORM']}, {runs} runs each, medians")
    print(f"lesson: cpu {med['lesson'][0] * 1000:.1f} ms, peak rss {med['lesson'][1] / 1024:.1f} MiB")
    print(f"bare:   cpu {med['bare'][0] * 1000:.1f} ms, peak rss {med['bare'][1] / 1024:.1f} MiB")
    print(f"ratio:  cpu {med['lesson'][0] / med['bare'][0]:.3f}, peak rss {med['lesson'][1] / med['bare'][1]:.3f}")


if __name__ == "__main__":
    main()
