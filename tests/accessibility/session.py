#!/usr/bin/env python3
"""Runs a command on a private desktop: an Xvfb display under openbox, and a session bus of its
own on which the accessibility bus and its registry start on demand. The command's status is
this script's status.

usage: session.py -- COMMAND [ARG...]

Everything started here, down to the daemons the buses fork, is reaped here and ended when the
command is done, or when this script is killed.
"""

import ctypes
import os
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 40.0
START_A11Y_BUS = "dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress"


class Failure(Exception):
    pass


def become_subreaper():
    """Orphans of what we start (bus daemons fork) come back to us, to be reaped and ended."""
    PR_SET_CHILD_SUBREAPER = 36
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise Failure("cannot become the reaper of what this test starts")


def our_children():
    me, found = os.getpid(), []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                state, parent = f.read().rsplit(")", 1)[1].split()[:2]
        except (OSError, ValueError):
            continue
        if int(parent) == me and state != "Z":
            found.append(int(entry))
    return found


def reap():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def end_everything():
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in our_children():
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.time() + 5
        while time.time() < deadline:
            reap()
            if not our_children():
                break
            time.sleep(0.05)
    reap()


def start_display():
    read_end, write_end = os.pipe()
    subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise Failure("Xvfb did not start")
        number += chunk
    os.close(read_end)
    # The caller's display, accessibility bus and Qt settings (platform, scale, font resolution)
    # stay out: the command sees this desktop only.
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("QT_") and k not in ("WAYLAND_DISPLAY", "XAUTHORITY", "AT_SPI_BUS_ADDRESS")}
    env["DISPLAY"] = ":" + number.decode().strip()
    env["QT_QPA_PLATFORM"] = "xcb"
    # No session manager to ask: openbox would wait on one the caller's session names.
    log = tempfile.TemporaryFile(mode="w+")
    openbox = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL, stderr=log)
    # Without a window manager no window is ever activated, and the lesson builds its board on
    # activation.
    deadline = time.time() + TIMEOUT
    while time.time() < deadline:
        probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True, text=True)
        if "window id" in probe.stdout:
            return env
        if openbox.poll() is not None:
            log.seek(0)
            raise Failure(f"openbox ended with {openbox.returncode}: {log.read().strip()}")
        time.sleep(0.1)
    raise Failure("openbox did not take the display within the time allowed")


def keep(command, parent):
    """Starts and ends everything; dies, and ends it all, with the process that ran the test."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if os.getppid() != parent:
        return 1
    try:
        become_subreaper()
        env = start_display()
        # A desktop session starts the accessibility bus at login; Qt only joins one that is there.
        inside = ["sh", "-c", f"{START_A11Y_BUS} >/dev/null && exec \"$@\"", "session", *command]
        return subprocess.run(["dbus-run-session", "--", *inside], env=env, timeout=150).returncode
    except (Failure, subprocess.TimeoutExpired) as e:
        print("FAIL:", e)
        return 1
    finally:
        end_everything()


def main(command):
    # A test that times out is killed outright; the keeper hears of it and cleans up.
    parent = os.getpid()
    keeper = os.fork()
    if keeper == 0:
        status = 1
        try:
            status = keep(command, parent)
        finally:
            sys.stdout.flush()
            os._exit(status)
    _, status = os.waitpid(keeper, 0)
    code = os.waitstatus_to_exitcode(status)
    return code if code >= 0 else 1


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] != "--":
        sys.exit(__doc__)
    sys.exit(main(sys.argv[2:]))
