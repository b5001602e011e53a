#!/usr/bin/env python3
"""Reads the real Numira window the way a screen reader does, over AT-SPI, and works it through
the actions a screen reader offers. Runs inside session.py, which gives it a display and a
session bus; needs python3-pyatspi.

usage: session.py -- python3 atspi_tree.py PATH/TO/Numira
"""

import subprocess
import sys

import pyatspi

from atspi_client import TIMEOUT, Failure, act, application, board_built, cells_of, children, find, has, numira, wait_for

WARNING = "錯誤：正確的步驟是把 1 刪除，其餘的數目暫時不用刪去。"
FIRST_TITLE, FIRST_HINT = "步驟一", "請把 1 刪除，因為它既不是質數，也不是合成數。"
SECOND_TITLE, SECOND_HINT = "步驟二", "除了 2 ，請把所有 2 的倍數刪掉。"
TITLE_AT = (424, 28)  # the step title's top left corner, in the window's client area

EVENTS = []  # (type, role, name, detail1) of every event heard


def heard(event):
    try:
        EVENTS.append((event.type, event.source.getRoleName(), event.source.name, event.detail1))
    except Exception:  # the source may be gone already
        pass


def heard_event(kind, name, detail=None):
    return any(t == kind and n == name and (detail is None or d == detail) for t, _, n, d in EVENTS)


def dump(acc, depth=0, lines=None):
    """The tree with the hundred cells on one line."""
    lines = [] if lines is None else lines
    kids = children(acc)
    lines.append("  " * depth + f"{acc.getRoleName()} {acc.name!r}" + (f" ({len(kids)} children)" if kids else ""))
    cells = [k for k in kids if k.getRole() == pyatspi.ROLE_CHECK_BOX]
    for k in kids:
        if k.getRole() != pyatspi.ROLE_CHECK_BOX:
            dump(k, depth + 1, lines)
    if cells:
        lines.append("  " * (depth + 1) + f"check box {cells[0].name!r} .. {cells[-1].name!r} ({len(cells)} cells)")
    return lines


def main(path):
    for kind in ("object:state-changed:checked", "object:state-changed:showing", "object:property-change:accessible-name"):
        pyatspi.Registry.registerEventListener(heard, kind)
    with numira(path) as program:
        try:
            window = wait_for("the window with its hundred cells", board_built)
            print("\n".join(dump(application())))

            # The board as a screen reader first meets it.
            cells = cells_of(window)
            if sorted(cells, key=int) != [str(n) for n in range(1, 101)]:
                raise Failure(f"cells named {sorted(cells)}")
            for name, cell in cells.items():
                if has(cell, pyatspi.STATE_CHECKED) or not has(cell, pyatspi.STATE_SHOWING):
                    raise Failure(f"cell {name} starts checked or hidden")
            # The keyboard reaches every cell, and a screen reader may put the focus on any of them.
            unreachable = [name for name, cell in cells.items() if not has(cell, pyatspi.STATE_FOCUSABLE)]
            if unreachable:
                raise Failure(f"cells {sorted(unreachable, key=int)[:8]} cannot take the focus")
            if not cells["37"].queryComponent().grabFocus():
                raise Failure("cell 37 refused the focus a screen reader asked for")
            wait_for("cell 37 to read as focused", lambda: has(cells["37"], pyatspi.STATE_FOCUSED))
            nxt = find(window, pyatspi.ROLE_PUSH_BUTTON, "下一步")
            leave = find(window, pyatspi.ROLE_PUSH_BUTTON, "Exit")
            alert = find(window, pyatspi.ROLE_ALERT)
            if nxt is None or leave is None or alert is None:
                raise Failure("Next, Exit or the warning is missing from the window")
            if has(nxt, pyatspi.STATE_SHOWING) or not has(leave, pyatspi.STATE_SHOWING) or has(alert, pyatspi.STATE_SHOWING):
                raise Failure("at start only Exit should show of Next, Exit and the warning")
            title = find(window, pyatspi.ROLE_LABEL, FIRST_TITLE)
            hint = find(window, pyatspi.ROLE_LABEL, FIRST_HINT)
            if title is None or hint is None:
                raise Failure(f"the step's title and hint are not read: {[c.name for c in children(window)]}")
            wx, wy, _, _ = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            tx, ty, tw, th = title.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            # Its size is what the face makes of it; its place is the design's.
            if (tx - wx, ty - wy) != TITLE_AT or tw <= 0 or th <= 0:
                raise Failure(f"the title is placed at {(tx - wx, ty - wy, tw, th)}, painted at {TITLE_AT}")

            # Ticking a number marks it and brings Next.
            act(cells["1"], "Toggle")
            wait_for("cell 1 to read as checked", lambda: has(cells["1"], pyatspi.STATE_CHECKED))
            wait_for("Next to show", lambda: has(nxt, pyatspi.STATE_SHOWING))
            wait_for("word that cell 1 was checked", lambda: heard_event("object:state-changed:checked", "1", 1))

            # A wrong board: 2 is a prime. Next brings the warning up as an alert.
            act(cells["2"], "Press")
            wait_for("cell 2 to read as checked", lambda: has(cells["2"], pyatspi.STATE_CHECKED))
            act(nxt, "Press")
            wait_for("the warning to show", lambda: has(alert, pyatspi.STATE_SHOWING))
            if alert.name != WARNING:
                raise Failure(f"the warning reads {alert.name!r}")
            wait_for("word that the warning showed", lambda: heard_event("object:state-changed:showing", WARNING, 1))
            if not has(cells["1"], pyatspi.STATE_CHECKED):
                raise Failure("a wrong board lost its marks")

            # Pressing the warning puts it away, as a click does.
            act(alert, "Press")
            wait_for("the warning to go", lambda: not has(alert, pyatspi.STATE_SHOWING))

            # Put right, the step passes: 1 leaves the board and the title and hint move on.
            act(cells["2"], "Toggle")
            wait_for("cell 2 to read as unchecked", lambda: not has(cells["2"], pyatspi.STATE_CHECKED))
            wait_for("word that cell 2 was unchecked", lambda: heard_event("object:state-changed:checked", "2", 0))
            act(nxt, "Press")
            wait_for("the second step's title", lambda: title.name == SECOND_TITLE)
            wait_for("word that the title changed", lambda: heard_event("object:property-change:accessible-name", SECOND_TITLE))
            if hint.name != SECOND_HINT:
                raise Failure(f"the hint reads {hint.name!r}")
            wait_for("cell 1 to leave the board", lambda: "1" not in cells_of(window) and len(cells_of(window)) == 99)
            wait_for("Next to hide again", lambda: not has(nxt, pyatspi.STATE_SHOWING))

            # Exit ends the program.
            act(leave, "Press")
            status = program.wait(timeout=TIMEOUT)
            if status != 0:
                raise Failure(f"Numira ended with status {status} after Exit")
            print("the tree, the actions and the changes all read as a screen reader needs them")
            return 0
        except (Failure, subprocess.TimeoutExpired) as e:
            print("FAIL:", e)
            return 1


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
