"""Finding and working the real Numira window over AT-SPI, as a screen reader does. Runs inside
session.py, which gives it a display and a session bus; needs python3-pyatspi."""

import contextlib
import os
import subprocess
import tempfile
import time

import pyatspi
from gi.repository import GLib

CAPTION = "Vantiso\u2500\u2500Numira"
TIMEOUT = 40.0  # generous: sanitizer builds and parallel tests are slow


class Failure(Exception):
    pass


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, test, timeout=TIMEOUT):
    deadline = time.time() + timeout
    while time.time() < deadline:
        pump()
        try:
            result = test()
        except Failure:
            raise
        except Exception:  # objects come and go while the window changes
            result = None
        if result:
            return result
        time.sleep(0.05)
    raise Failure(f"waited {timeout:.0f} s for {what}")


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def has(acc, state):
    return acc.getState().contains(state)


def find(parent, role, name=None):
    return next((c for c in children(parent) if c.getRole() == role and (name is None or c.name == name)), None)


def actions_of(acc):
    actions = acc.queryAction()
    return [actions.getName(i) for i in range(actions.nActions)]


def act(acc, action):
    names = actions_of(acc)
    if action not in names:
        raise Failure(f"{acc.getRoleName()} {acc.name!r} offers {names}, not {action}")
    acc.queryAction().doAction(names.index(action))


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((a for a in children(desktop) if a is not None and a.name == "Numira"), None)


def cells_of(window):
    return {c.name: c for c in children(window) if c.getRole() == pyatspi.ROLE_CHECK_BOX}


def board_built():
    window = find(application(), pyatspi.ROLE_FRAME, CAPTION)
    return window if len(cells_of(window)) == 100 else None


@contextlib.contextmanager
def numira(path):
    """The program, switched on for assistive technology as a screen reader switches it on; what it
    printed is shown when it is done."""
    log = tempfile.NamedTemporaryFile(prefix="numira-a11y-", suffix=".log", delete=False)
    env = {**os.environ, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1", "QT_QPA_PLATFORM": "xcb"}
    program = subprocess.Popen([path], env=env, stdout=log, stderr=log)
    try:
        yield program
    finally:
        if program.poll() is None:
            program.terminate()
            try:
                program.wait(timeout=10)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
        log.close()
        with open(log.name, errors="replace") as f:
            output = f.read().strip()
        if output:
            print("Numira said:\n" + output)
        os.unlink(log.name)
