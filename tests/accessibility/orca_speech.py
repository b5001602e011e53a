#!/usr/bin/env python3
"""What Orca, Debian's screen reader, says while a learner works the whole lesson through its
actions: the message after a wrong step, the new title and hint after a right one, the closing text
at the end, each once, and nothing of the lesson while the window is being built. Orca runs with its
speech switched off and writes every utterance to its debug file as a line SPEECH OUTPUT: '...'.
Runs inside session.py, which gives it a display, a session bus and the accessibility bus.

usage: session.py -- python3 orca_speech.py PATH/TO/orca PATH/TO/Numira
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Gio

from atspi_client import TIMEOUT, Failure, act, board_built, cells_of, children, find, has, numira, wait_for

# What the learner should hear, in this order, each once.
WRONG_FIRST = "錯誤：正確的步驟是把 1 刪除，其餘的數目暫時不用刪去。"
SECOND = "步驟二 除了 2 ，請把所有 2 的倍數刪掉。"
THIRD = "步驟三 除了 3 ，請把所有 3 的倍數刪掉。"
WRONG_THIRD = "錯誤：正確的步驟是除了 3 ，把 3 倍數全都刪除。"
FOURTH = "步驟四 除了 5 ，請把所有 5 的倍數刪掉。"
FIFTH = "步驟五 除了 7 ，請把所有 7 的倍數刪掉。"
DONE = "完成 恭喜你完成了，現在剩下的數目全都是質數了。"
HEARD_IN_ORDER = [WRONG_FIRST, SECOND, THIRD, WRONG_THIRD, FOURTH, FIFTH, DONE]
FIRST_TITLE = "步驟一"  # on screen from the start: news to nobody

QUIET = 1.0  # seconds without work after which Orca has said all it heard
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?=\{| |$)")


def orca_listens():
    """Orca has told the registry which events it wants; the program's come to it from now on."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None,
                              Gio.DBusCallFlags.NONE, -1, None)
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    bus = Gio.DBusConnection.new_for_address_sync(reply.unpack()[0], flags, None, None)

    def registered():
        reply = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                              "GetRegisteredEvents", None, None, Gio.DBusCallFlags.NONE, -1, None)
        return any(event == "Object:StateChanged:Showing" for _, event in reply.unpack()[0])

    return registered


def wait_until_quiet(orca, what):
    """Orca works through what it heard in its own time; it has caught up when it sleeps and uses no
    processor time for a while. A learner waits for the speech before the next move, and so do we:
    a screen reader that lags reads the names objects have by then."""
    deadline = time.time() + TIMEOUT
    last, quiet_since = None, None
    while time.time() < deadline:
        if orca.poll() is not None:
            raise Failure(f"Orca ended with status {orca.returncode} while {what}")
        with open(f"/proc/{orca.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        state, used = fields[0], int(fields[11]) + int(fields[12])
        now = time.time()
        if state == "S" and used == last:
            quiet_since = quiet_since or now
            if now - quiet_since >= QUIET:
                return
        else:
            quiet_since = None
        last = used
        time.sleep(0.1)
    raise Failure(f"Orca was still busy {TIMEOUT:.0f} s after {what}")


def play(window, orca):
    """The whole lesson as a screen reader's user works it, with one wrong step at the start and one
    in the middle."""
    nxt = find(window, pyatspi.ROLE_PUSH_BUTTON, "下一步")
    title = find(window, pyatspi.ROLE_LABEL, FIRST_TITLE)
    warning = find(window, pyatspi.ROLE_ALERT)
    if nxt is None or title is None or warning is None:
        raise Failure(f"Next, the title or the warning is missing: {[c.name for c in children(window)]}")

    def tick(numbers, ticked=True):
        cells = cells_of(window)
        for n in numbers:
            act(cells[str(n)], "Toggle")
        wait_for(f"{sorted(numbers)} to read as ticked {ticked}",
                 lambda: all(has(cells[str(n)], pyatspi.STATE_CHECKED) == ticked for n in numbers))

    def next_step(expected_title):
        act(nxt, "Press")
        wait_for(f"the title {expected_title}", lambda: title.name == expected_title)
        wait_until_quiet(orca, f"the step {expected_title} came")

    def wrong_step():
        act(nxt, "Press")
        wait_for("the warning", lambda: has(warning, pyatspi.STATE_SHOWING))
        wait_until_quiet(orca, "the warning came")
        act(warning, "Press")
        wait_for("the warning to go", lambda: not has(warning, pyatspi.STATE_SHOWING))

    def multiples(p):
        return [int(n) for n in cells_of(window) if int(n) % p == 0 and int(n) != p]

    tick([1, 2])
    wrong_step()
    tick([2], ticked=False)
    next_step("步驟二")
    tick(multiples(2))
    next_step("步驟三")
    tick(multiples(3) + [3])
    wrong_step()
    tick([3], ticked=False)
    next_step("步驟四")
    tick(multiples(5))
    next_step("步驟五")
    tick(multiples(7))
    next_step("完成")


def check(spoken):
    where = []
    for text in HEARD_IN_ORDER:
        found = [i for i, utterance in enumerate(spoken) if text in utterance]
        if len(found) != 1:
            raise Failure(f"Orca said {text!r} {len(found)} times, not once")
        where += found
    if where != sorted(where):
        raise Failure("Orca said the lesson's news out of order")
    if any(FIRST_TITLE in utterance for utterance in spoken):
        raise Failure("Orca announced the first step while the window was being built")


def main(orca_path, numira_path):
    if not os.access(orca_path, os.X_OK):
        print(f"FAIL: no screen reader at {orca_path}; Debian's package is orca")
        return 1
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    with tempfile.TemporaryDirectory(prefix="numira-orca-") as home:
        debug_file = os.path.join(home, "orca-debug.out")
        # Orca keeps its settings under HOME; a fresh one gives its defaults.
        env = {**os.environ, "HOME": home, "LANG": "C.UTF-8", "XDG_CONFIG_HOME": os.path.join(home, ".config"),
               "XDG_DATA_HOME": os.path.join(home, ".local", "share")}
        command = [orca_path, "-d", "speech", "-d", "braille", "-d", "main-window", "-d", "splash-window",
                   "--debug-file", debug_file]
        orca = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for("Orca to listen", orca_listens())
            with numira(numira_path) as program:
                window = wait_for("the window with its hundred cells", board_built)
                play(window, orca)
                # Orca leaves its event loop on SIGINT once it next hears something; leaving the
                # program is that. Only then is its debug file complete.
                orca.send_signal(signal.SIGINT)
                act(find(window, pyatspi.ROLE_PUSH_BUTTON, "Exit"), "Press")
                if program.wait(timeout=TIMEOUT) != 0:
                    raise Failure(f"Numira ended with status {program.returncode} after Exit")
                orca.wait(timeout=TIMEOUT)
            with open(debug_file, encoding="utf-8", errors="replace") as f:
                spoken = [m.group(1) for m in map(SPOKEN.search, f) if m]
            print("Orca said:\n  " + "\n  ".join(spoken))
            check(spoken)
            print("a screen reader's user hears each step's news once, and in order")
            return 0
        except (Failure, subprocess.TimeoutExpired) as e:
            print("FAIL:", e)
            return 1
        finally:
            if orca.poll() is None:
                orca.kill()
                orca.wait()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
