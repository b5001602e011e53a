#!/usr/bin/env python3
"""Runs a test command so that it and every process it starts (browsers included) go down with the
test, even when the test is killed. Usage: guard.py COMMAND [ARG...]

The command gets SIGTERM if this process dies, and this process adopts whatever the command leaves
behind (PR_SET_CHILD_SUBREAPER) and ends it once the command is done."""

import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
libc = ctypes.CDLL(None, use_errno=True)


def die_with_parent():
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def children():
    mine = []
    me = str(os.getpid())
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[1] == me:
            mine.append(int(pid))
    return mine


def end_leftovers():
    """Ends what is left, as often as ending one process hands its children over to us."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        left = children()
        if not left:
            return
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for pid in left:
            try:
                os.waitpid(pid, 0)
            except ChildProcessError:
                pass


def main():
    if len(sys.argv) < 2:
        print(__doc__.splitlines()[1], file=sys.stderr)
        return 2
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1)
    command = subprocess.Popen(sys.argv[1:], preexec_fn=die_with_parent)

    def stop(signum, _frame):
        command.terminate()
        try:
            command.wait(10)
        except subprocess.TimeoutExpired:
            command.kill()
        end_leftovers()
        sys.exit(128 + signum)

    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, stop)
    status = command.wait()
    end_leftovers()
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main())
