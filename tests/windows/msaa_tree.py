#!/usr/bin/env python3
"""Reads Numira.exe under Wine the way a Windows screen reader does: MSAA, from another process.

usage: msaa_tree.py PATH/TO/Numira.exe PATH/TO/MsaaTree.exe

The program runs in a Wine prefix, Xvfb, openbox and session bus of this run's own. The learner
works it by keyboard alone (xdotool) and through the screen reader's default actions; after each
move MsaaTree.exe, a client built with the program, prints the tree it reads, and the tree is
checked: the cells as check buttons named 1 to 100, checked and focused as the keys left them, the
title and the hint as text, the warning as an alert while it shows, the news after a passed step,
and after the finish cells that no longer act. The tree is read again until it is right, so a
change is not missed for want of an event; the events a screen reader hears while the keys work
the board are checked apart. Set NUMIRA_MSAA_TREES to a folder to keep the trees read.
"""

import os
import re
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from desktops import Desktop, Failure, poll  # noqa: E402
from lesson_e2e import KeyboardLesson, Numira, check_placement, cursor_path  # noqa: E402

FIRST_TITLE, FIRST_HINT = "步驟一", "請把 1 刪除，因為它既不是質數，也不是合成數。"
SECOND_TITLE, SECOND_HINT = "步驟二", "除了 2 ，請把所有 2 的倍數刪掉。"
WARNING = "錯誤：正確的步驟是把 1 刪除，其餘的數目暫時不用刪去。"
DONE_TITLE = "完成"
NEXT, EXIT = "下一步", "Exit"
TREE_TIMEOUT = 90.0  # each reading makes a few hundred calls across processes

# What a screen reader listening to the window hears while the keys work the board, by the line
# MsaaTree prints for each event: the event, then the object it names.
HEARD = (("the focus on cell 1", 'focus checkbutton "1" ['),
         ("cell 2 checked by Space", 'state checkbutton "2" [checked,'),
         ("the warning's alert", f'alert alert "{WARNING}" [focused,'),
         ("the news of the next step", f'alert alert "{SECOND_TITLE} {SECOND_HINT}" ['))


class Node:
    def __init__(self, depth, role, name, states, action):
        self.depth, self.role, self.name, self.states, self.action = depth, role, name, states, action

    def __repr__(self):
        return f'{self.role} "{self.name}" [{",".join(sorted(self.states))}]' + (f" ({self.action})" if self.action else "")


LINE = re.compile(r'^( *)(\S+) "(.*)" \[([^\]]*)\](?: \((.*)\))?$')


class Tree:
    """One reading of the window's tree."""

    def __init__(self, text):
        self.text = text
        self.nodes = []
        for line in text.splitlines():
            m = LINE.match(line)
            if not m:
                raise Failure(f"MsaaTree printed a line it should not: {line!r}")
            spaces, role, name, states, action = m.groups()
            self.nodes.append(Node(len(spaces) // 2, role, name, set(filter(None, states.split(","))), action))

    def find(self, role, name=None):
        return next((n for n in self.nodes if n.role == role and (name is None or n.name == name)), None)

    def cells(self):
        return {n.name: n for n in self.nodes if n.role == "checkbutton"}

    def excerpt(self):
        """The tree with runs of plain cells cut short, for the record."""
        lines, cells = [], 0
        for line in self.text.splitlines():
            plain = re.match(r'^ *checkbutton "\d+" \[focusable\] \(Check\)$', line)
            cells = cells + 1 if plain else 0
            if cells <= 2:
                lines.append(line)
            elif cells == 3:
                lines.append("  ...")
        return "\n".join(lines)


class Reader:
    """MsaaTree.exe run in the program's Wine prefix, as a separate process."""

    def __init__(self, desk, client, keep):
        self.desk, self.client, self.keep = desk, client, keep
        self.count = 0

    def run(self, *args):
        name = f"msaa-{self.count}"
        self.count += 1
        status = self.desk.launcher.wine.run(name, ["wine", self.client, *args], timeout=120, check=False)
        out = self.desk.log(name)
        # Wine's own complaints about a missing 32-bit loader come first; the client's lines are quoted.
        lines = [l for l in out.splitlines() if LINE.match(l) or l == "done"]
        if status != 0:
            raise Failure(f"MsaaTree {' '.join(args)} ended with status {status}:\n{out.strip()}")
        return "\n".join(lines)

    def tree(self):
        return Tree(self.run("tree"))

    def until(self, what, check):
        """Reads the tree until check finds nothing wrong with it."""
        def probe():
            # A reading can fail while the window changes under it (a step removing cells): read
            # again, as a screen reader does on its next event.
            try:
                tree = self.tree()
            except Failure as e:
                return False, str(e)
            wrong = check(tree)
            return not wrong, tree if not wrong else wrong

        tree = poll(f"{what}: the tree read over MSAA", probe, timeout=TREE_TIMEOUT, interval=0.5)
        if self.keep:
            with open(os.path.join(self.keep, re.sub(r"\W+", "-", what).strip("-") + ".txt"), "w") as f:
                f.write(tree.text + "\n")
        print(f"-- {what}\n{tree.excerpt()}\n")
        return tree

    def listen(self):
        """Starts hearing the window's events; what is heard is in heard()."""
        self.desk.spawn("msaa-events", ["wine", self.client, "events", "900"], env=self.desk.launcher.wine.env)
        poll("MsaaTree did not start listening", lambda: ("listening" in self.heard(), self.heard()[-2000:]),
             timeout=60)

    def heard(self):
        return self.desk.log("msaa-events")

    def act(self, *names):
        self.run("do", *names)

    def focus(self, name):
        self.run("focus", name)


def wrong_states(tree, wanted):
    """Complaints about objects whose states are not as wanted: {(role, name): (have, lack)}."""
    wrong = []
    for (role, name), (have, lack) in wanted.items():
        node = tree.find(role, name)
        if node is None:
            wrong.append(f'no {role} "{name}"')
        elif not set(have) <= node.states or set(lack) & node.states:
            wrong.append(f"{node}, wanted with {sorted(have)} and without {sorted(lack)}")
    return "; ".join(wrong)


def at_start(tree):
    cells = tree.cells()
    if list(cells) != [str(n) for n in range(1, 101)]:
        return f"the check buttons are named {list(cells)[:12]}..., not 1 to 100 in order"
    odd = [c for c in cells.values() if c.states != {"focusable"} or c.action != "Check"]
    if odd:
        return f"cells not plain, focusable and checkable: {odd[:4]}"
    return wrong_states(tree, {("statictext", FIRST_TITLE): (["readonly"], ["invisible"]),
                               ("statictext", FIRST_HINT): (["readonly"], ["invisible"]),
                               ("pushbutton", EXIT): (["focused", "focusable"], ["invisible"]),
                               ("pushbutton", NEXT): (["invisible"], [])})


def focused_cells(tree):
    return [c.name for c in tree.cells().values() if "focused" in c.states]


def cell_focus(n):
    def check(tree):
        have = focused_cells(tree)
        return None if have == [str(n)] else f"focused cells {have}, not [{n}]"
    return check


def checked(want, gone=()):
    """The cells in want checked, every other cell not, and the ones in gone no more there."""
    def check(tree):
        cells = tree.cells()
        there = [n for n in gone if str(n) in cells]
        have = sorted(int(c.name) for c in cells.values() if "checked" in c.states)
        if there:
            return f"cells {there} are still there"
        return None if have == sorted(want) else f"checked cells {have}, not {sorted(want)}"
    return check


def both(*checks):
    return lambda tree: "; ".join(filter(None, (c(tree) for c in checks)))


def warning_up(tree):
    alert = tree.find("alert", WARNING)
    if alert is None:
        return f"no alert named by the warning; alerts: {[n for n in tree.nodes if n.role == 'alert']}"
    if "invisible" in alert.states or "focused" not in alert.states:
        return f"the warning reads {alert}: not shown with the focus"
    return None


def warning_away(tree):
    alert = tree.find("alert", WARNING)
    if alert is not None and "invisible" not in alert.states:
        return f"the warning still reads as shown: {alert}"
    return wrong_states(tree, {("pushbutton", NEXT): (["focused"], ["invisible"])})


def second_step(tree):
    wrong = wrong_states(tree, {("statictext", SECOND_TITLE): (["readonly"], ["invisible"]),
                                ("statictext", SECOND_HINT): (["readonly"], ["invisible"]),
                                ("pushbutton", NEXT): (["invisible"], [])})
    news = [n for n in tree.nodes if n.role == "alert" and "offscreen" in n.states]
    if len(news) != 1 or SECOND_TITLE not in news[0].name or SECOND_HINT not in news[0].name:
        wrong += f"; the news after the step reads {news}, not the new step's title and hint"
    return wrong.strip("; ")


def finished(tree):
    cells = tree.cells()
    primes = [n for n in range(2, 100) if all(n % d for d in range(2, n))]
    if sorted(map(int, cells)) != primes:
        return f"the cells left are {sorted(map(int, cells))}, not the primes below 100"
    acting = [c for c in cells.values() if not {"readonly", "unavailable"} <= c.states or c.action]
    if acting:
        return f"cells that still read as working after the finish: {acting[:4]}"
    return wrong_states(tree, {("statictext", DONE_TITLE): (["readonly"], ["invisible"])})


def main(exe, client):
    keep = os.environ.get("NUMIRA_MSAA_TREES")
    if keep:
        os.makedirs(keep, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="numira-msaa-") as workdir, Desktop(workdir, "openbox", 96) as desk:
        app = Numira(desk, exe)
        check_placement(app)
        lesson = KeyboardLesson(app, None)
        lesson.wait_board("the board did not appear")
        reader = Reader(desk, client, keep)

        reader.until("at the start", at_start)
        windows = reader.run("windows")
        if windows.count('checkbutton "') != 100 or 'pushbutton "Exit"' not in windows:
            raise Failure(f"the child windows do not each answer for themselves:\n{windows[:600]}")

        # The board by keys: the cursor's cell holds the focus, Space checks it.
        reader.listen()
        lesson.keys(*lesson.to_board())
        reader.until("Tab onto the board", cell_focus(1))
        lesson.keys("Right")
        lesson.cursor = 2
        reader.until("Right on the board", cell_focus(2))
        lesson.toggle([2], "Space on cell 2 did not mark it")
        reader.until("Space on cell 2", both(checked([2]), cell_focus(2)))

        # A screen reader moves the focus itself: the board's cursor goes with it, and the frame.
        reader.focus("45")
        lesson.cursor = 45
        lesson.framed("the screen reader's focus on cell 45")
        reader.until("the screen reader's focus on cell 45", cell_focus(45))

        # A wrong step: the warning holds the focus as an alert until Escape puts it away.
        lesson.press_next("Return")
        reader.until("Next pressed by Enter on a wrong board", warning_up)
        lesson.keys("Escape")
        lesson.focus = "Next"
        reader.until("Escape on the warning", warning_away)

        # The screen reader's own default actions click the cells, as the screen shows.
        reader.act("2", "1")
        lesson.marked = {1}
        lesson.wait_board("the default actions on cells 2 and 1 did not show on the screen")
        reader.until("default actions on cells 2 and 1", checked([1]))

        lesson.press_next("space")
        lesson.passed()
        reader.until("Next pressed by Space on a right board", both(second_step, checked([], gone=[1])))
        lesson.present -= {1}
        lesson.marked.clear()
        for what, line in HEARD:
            poll(f"a screen reader listening did not hear {what}",
                 lambda: (line in reader.heard(), f"it heard:\n{reader.heard()[-3000:]}"), timeout=30)

        # The rest of the lesson by default actions alone, Next included.
        for p in (2, 3, 5, 7):
            marks = [n for n in sorted(lesson.present) if n % p == 0 and n != p]
            reader.act(*map(str, marks))
            lesson.marked = set(marks)
            lesson.wait_board(f"the default actions on the multiples of {p} did not show on the screen")
            reader.until(f"the multiples of {p} checked", checked(marks))
            reader.act(NEXT)
            lesson.present -= lesson.marked
            lesson.marked.clear()
            lesson.wait_board(f"the default action on Next did not pass the step of {p}")
        reader.until("the finish", finished)

        # Exit by its default action ends the program.
        reader.act(EXIT)
        status = app.exited(30)
        if status != 0:
            raise Failure(f"Exit's default action left the program {app.state()}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    began = time.monotonic()
    try:
        main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    except Failure as e:
        print(f"FAIL: {e}", file=sys.stderr)
        sys.exit(1)
    print(f"ok ({time.monotonic() - began:.1f} s)")
