#!/usr/bin/env python3
"""What Orca, Debian's screen reader, says while a learner works the whole lesson through its
actions: the message after a wrong step, the new title and hint after a right one, the closing text
at the end, each once, and nothing of the lesson while the window is being built. With --keys the
learner uses the keyboard alone: Tab onto the board, the arrows, Space, Enter on Next and Escape on
the warning. Orca runs with its speech switched off and writes every utterance to its debug file as
a line SPEECH OUTPUT: '...'. Runs inside session.py, which gives it a display, a session bus and the
accessibility bus.

usage: session.py -- python3 orca_speech.py [--keys] PATH/TO/orca PATH/TO/Numira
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

    # As a learner does, wait for the window to come up and be read. Orca presents a window that
    # becomes active late together with its focus, so an early warning would be heard twice.
    wait_for("the window to be active", lambda: has(window, pyatspi.STATE_ACTIVE))
    wait_until_quiet(orca, "the window came")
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


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True, timeout=60)


def play_by_keys(window, orca):
    """A learner with no mouse and no sight: Tab onto the board, the arrows, Space, a wrong step
    put away by Escape, and a pass. Each move waits until Orca has said what it heard, and until
    the window shows what the keys did."""
    nxt = find(window, pyatspi.ROLE_PUSH_BUTTON, "下一步")
    warning = find(window, pyatspi.ROLE_ALERT)
    title = find(window, pyatspi.ROLE_LABEL, FIRST_TITLE)
    if nxt is None or warning is None or title is None:
        raise Failure(f"Next, the warning or the title is missing: {[c.name for c in children(window)]}")

    def focused(acc):
        return lambda: has(acc, pyatspi.STATE_FOCUSED)

    def cell(n):
        return cells_of(window)[str(n)]

    def step(what, names, done):
        keys(*names)
        wait_for(what, done)
        wait_until_quiet(orca, what)

    wait_for("the window to be active", lambda: has(window, pyatspi.STATE_ACTIVE))
    wait_until_quiet(orca, "the window came")
    step("Tab onto the board", ["Tab"], focused(cell(1)))
    step("the cursor to move right", ["Right"], focused(cell(2)))
    step("Space to mark 2", ["space"], lambda: has(cell(2), pyatspi.STATE_CHECKED))
    step("Space to mark 1", ["Left", "space"], lambda: has(cell(1), pyatspi.STATE_CHECKED))
    step("Next to take the focus", ["Tab"], focused(nxt))
    step("the warning to take the focus", ["Return"], focused(warning))
    step("Escape to put the warning away", ["Escape"], lambda: focused(nxt)() and not has(warning, pyatspi.STATE_SHOWING))
    step("Space to unmark 2", ["shift+Tab", "Right", "space"], lambda: not has(cell(2), pyatspi.STATE_CHECKED))
    step("Next to take the focus again", ["Tab"], focused(nxt))
    step("the second step", ["Return"], lambda: title.name == "步驟二")
    # Orca writes its log in blocks: a few more words, so that all of the above reaches the file.
    step("the board to take the focus after the pass", ["shift+Tab"], focused(cell(2)))
    step("the cursor to move down", ["Down"], focused(cell(12)))
    exit_button = find(window, pyatspi.ROLE_PUSH_BUTTON, "Exit")
    step("Exit to take the focus", ["Tab"], focused(exit_button))
    return exit_button


# What a learner working by keys hears, in this order: the cell as the board takes the focus and as
# the cursor moves, Orca's word for a mark, the warning as it takes the focus, the step after a pass.
HEARD_BY_KEYS = [
    ("the first cell as the board takes the focus", re.compile(r"^1 check box not checked")),
    ("the next cell as the cursor moves", re.compile(r"^2 check box not checked")),
    ("the mark Space made", re.compile(r"^checked$")),
    ("the warning as it shows", re.compile(re.escape(WRONG_FIRST))),
    ("the second step after the pass", re.compile(re.escape(SECOND))),
]


def check_keys(spoken):
    at = 0
    for what, heard in HEARD_BY_KEYS:
        found = next((i for i in range(at, len(spoken)) if heard.search(spoken[i].strip())), None)
        if found is None:
            raise Failure(f"Orca did not say {what} ({heard.pattern!r}) after {spoken[at - 1]!r}" if at else
                          f"Orca did not say {what} ({heard.pattern!r})")
        at = found + 1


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


def main(orca_path, numira_path, by_keys):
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
            listening = orca_listens()

            def started():
                # Orca quits at once when any other Orca of this user runs, on any display.
                if orca.poll() is not None:
                    raise Failure(f"Orca ended as it started (status {orca.returncode}): another Orca of this user?")
                return listening()

            wait_for("Orca to listen", started)
            with numira(numira_path) as program:
                window = wait_for("the window with its hundred cells", board_built)
                if by_keys:
                    play_by_keys(window, orca)
                else:
                    play(window, orca)
                # Orca leaves its event loop on SIGINT once it next hears something; leaving the
                # program is that. Only then is its debug file complete. A key would wait on a
                # screen reader that is leaving, so the program is left through its action.
                orca.send_signal(signal.SIGINT)
                act(find(window, pyatspi.ROLE_PUSH_BUTTON, "Exit"), "Press")
                if program.wait(timeout=TIMEOUT) != 0:
                    raise Failure(f"Numira ended with status {program.returncode} after Exit")
                orca.wait(timeout=TIMEOUT)
            with open(debug_file, encoding="utf-8", errors="replace") as f:
                spoken = [m.group(1) for m in map(SPOKEN.search, f) if m]
            print("Orca said:\n  " + "\n  ".join(spoken))
            if by_keys:
                check_keys(spoken)
                print("a screen reader's user working by keys hears the board, the marks, the warning and the new step")
            else:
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
    args = sys.argv[1:]
    by_keys = args[:1] == ["--keys"]
    if by_keys:
        args = args[1:]
    if len(args) != 2:
        sys.exit(__doc__)
    sys.exit(main(args[0], args[1], by_keys))
