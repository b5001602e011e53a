#!/usr/bin/env python3
"""Drives the real Numira window the way a learner does and reads the answers back off the screen.

Usage: lesson_e2e.py [--mode MODE] [--desktop DESKTOP] [--wine [--dpi N]] PATH/TO/Numira[.exe]

The program runs on a private desktop of the kind --desktop names (see desktops.py): Xvfb with
openbox or with no window manager, or weston (kiosk shell, desktop shell, XWayland, or its headless
backend, where nothing can be focused or clicked). Every action is a real X event: keys sent by
xdotool, the mouse moved and clicked by mouse.py (into weston's window, under weston); every check
is made on pixels grabbed with ImageMagick's `import`, or taken by weston-screenshooter when
headless. Set NUMIRA_SCREENSHOTS to a folder to keep a picture of the window at each step.

With --wine the program is the Windows build, run by Wine in a prefix made for this run and at the
density --dpi gives (96 unless told).
"""

import argparse
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

from desktops import (DESKTOPS, SCREEN_H, SCREEN_W, WESTON_H, WESTON_W, Desktop, Failure, own_environment,
                      poll, run)

# The pointer's moves and clicks, in xdotool's words: see mouse.py for why not xdotool itself.
MOUSE = [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "mouse.py")]
CLICKS_TIMEOUT = 60  # each click waits for the window manager, which a loaded machine makes late

CAPTION = "Vantiso\u2500\u2500Numira"
CLIENT_W, CLIENT_H = 640, 436

GREEN = (0x80, 0xFF, 0x80)
BLUE = (0x00, 0x00, 0xFF)
AQUA = (0x00, 0xFF, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF)
NAVY = (0x00, 0x00, 0x80)
RED = (0xFF, 0x00, 0x00)

# Client-area rectangles (x, y, w, h).
NEXT = (416, 278, 130, 82)
EXIT = (472, 400, 75, 33)
HINT_BOX = (416, 23, 217, 249)
TITLE = (424, 28, 66, 21)
BOARD = (8, 8, 402, 402)
QUIET_SPOT = (590, 320)  # plain window surface: no cell, button or picture under it

PRIMES = [2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97]

# The lesson as the learner plays it: the numbers marked at each step ("multiples of" p: every one
# still on the board but p itself). "wrong" is a slip made first: that board is sent, the warning is
# read and clicked away, then the slip is put right and the step passes.
LESSON = [
    {"marks": [1], "wrong": None},
    {"multiples of": 2, "wrong": ("forget", 100)},
    {"multiples of": 3, "wrong": None},
    {"marks": [25, 35, 55, 65, 85, 95], "wrong": ("also", 5)},
    {"marks": [49, 77, 91], "wrong": ("also", 97)},
]

WINE_DPI = None  # set by --wine: the density the Windows build runs at
DESKTOP = "openbox"  # set by --desktop
DOUBLE_CLICK_GAP = 0.6  # longer than any double-click interval, so two clicks stay two clicks
WINDOW_TIMEOUT = 60.0  # a fresh Wine prefix under load is slower still
def cell_rect(n):
    return (((n - 1) % 10) * 40 + 10, ((n - 1) // 10) * 40 + 10, 38, 38)


def scaled(rect, scale):
    """A rectangle of the 96-dpi design as a window at another density shows it: edges scale."""
    x, y, w, h = rect
    edge = lambda v: int(v * scale + 0.5)
    return edge(x), edge(y), edge(x + w) - edge(x), edge(y + h) - edge(y)


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def new_desktop(workdir):
    """The desktop the command line asks for."""
    return Desktop(workdir, DESKTOP, WINE_DPI)


class Shot:
    """One grab of the whole screen, read in client coordinates of the window."""

    def __init__(self, ppm, origin, scale=1.0):
        self.scale = scale
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        if not m or m.group(3) != b"255":
            raise Failure("import gave no 8-bit PPM picture")
        self.w, self.h = int(m.group(1)), int(m.group(2))
        self.data = ppm[m.end():]
        self.ox, self.oy = origin

    def px(self, x, y):
        i = ((self.oy + y) * self.w + self.ox + x) * 3
        return tuple(self.data[i:i + 3])

    def pixels(self, rect):
        x0, y0, w, h = scaled(rect, self.scale)
        return [self.px(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)]

    def count(self, rect, colour):
        return self.pixels(rect).count(colour)

    def share(self, rect, colour):
        _, _, w, h = scaled(rect, self.scale)
        return self.count(rect, colour) / (w * h)

    def raw(self, rect):
        x0, y0, w, h = rect
        rows = []
        for y in range(y0, y0 + h):
            i = ((self.oy + y) * self.w + self.ox + x0) * 3
            rows.append(self.data[i:i + w * 3])
        return rows

    def cell_state(self, n):
        rect = cell_rect(n)
        if self.share(rect, GREEN) == 1.0:
            return "gone"
        blue, aqua = self.count(rect, BLUE), self.count(rect, AQUA)
        if blue and not aqua:
            return "plain"
        if aqua and not blue:
            return "marked"
        return f"unreadable (blue {blue}, aqua {aqua} px)"

    def save_png(self, path, rect):
        """Writes rect (client coordinates, may reach into the frame) as an RGB PNG."""
        x0, y0, w, h = rect
        raw = b"".join(b"\0" + row for row in self.raw(rect))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


def hexc(colour):
    return "#%02X%02X%02X" % colour


class Numira:
    """The program under test on a Desktop, with its window found and placed."""

    def __init__(self, desktop, binary):
        self.desk = desktop
        self.env = desktop.env
        self.scale = desktop.launcher.scale
        self.proc = desktop.spawn("Numira", desktop.launcher.command(binary), env=desktop.env)
        self.win = self.find_window() if desktop.x_client else None

    def stderr(self):
        return self.desk.log("Numira").strip()

    def find_window(self):
        # Polled, not `search --sync`: that gives up at the first X error, and Wine's short-lived
        # helper windows can vanish while it reads them.
        def shown():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Vantiso"], env=self.env,
                                   capture_output=True, timeout=15)
            ids = found.stdout.decode(errors="replace").split()
            return bool(ids), ids[0] if ids else f"program {self.state()}"

        return poll(f"no Numira window appeared within {WINDOW_TIMEOUT} s", shown, timeout=WINDOW_TIMEOUT,
                    interval=0.2)

    def state(self):
        rc = self.proc.poll()
        return "still running" if rc is None else f"ended with status {rc}; its output:\n{self.stderr()}"

    def wait_active(self):
        def active():
            out = run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], self.env, check=False)
            m = re.search(r"window id # (0x[0-9a-f]+)", out)
            return bool(m and int(m.group(1), 16) == int(self.win)), out.strip()

        poll("the window never became active", active)

    def geometry(self):
        if self.desk.weston:
            return self.located()
        info = run(["xwininfo", "-id", self.win], self.env)
        field = {k: int(v) for k, v in re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info, re.M)}
        ext = run(["xprop", "-id", self.win, "_NET_FRAME_EXTENTS"], self.env)
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", ext)
        if not m and self.desk.kind == "openbox":
            raise Failure(f"openbox gave the window no frame extents: {ext.strip()}")
        left, right, top, bottom = map(int, m.groups()) if m else (0, 0, 0, 0)
        return {"x": field["Absolute upper-left X"], "y": field["Absolute upper-left Y"],
                "w": field["Width"], "h": field["Height"], "frame": (left, right, top, bottom)}

    def located(self):
        """A Wayland client's window has no place it can tell: find it on the screen by its blue
        border. Its top and bottom lines are the first and last rows with a run of 600 blue
        pixels; their blue ends give its left and right. weston draws the pointer into the
        picture, and it may lie on the border, cutting one line's run or hiding one corner: it
        cannot do both to lines 436 pixels apart."""
        blue = bytes(BLUE)

        def blue_at(line, start=0):
            i = line.find(blue, start)
            while i >= 0 and i % 3:
                i = line.find(blue, i + 1)
            return i

        def last_blue(line):
            i = line.rfind(blue)
            while i >= 0 and i % 3:
                i = line.rfind(blue, 0, i + 2)
            return i

        def has_line(line):
            i = line.find(blue * 600)
            while i >= 0 and i % 3:
                i = line.find(blue * 600, i + 1)
            return i >= 0

        def find():
            shot = Shot(self.desk.grab(), (0, 0))
            row = shot.w * 3
            rows = [shot.data[y * row:(y + 1) * row] for y in range(shot.h)]
            lines = [y for y in range(shot.h) if has_line(rows[y])]
            if not lines:
                return False, f"no window border on the screen (program {self.state()})"
            top, bottom = lines[0], lines[-1]
            left = min(blue_at(rows[y]) for y in (top, bottom)) // 3
            right = max(last_blue(rows[y]) for y in (top, bottom)) // 3
            return True, {"x": left, "y": top, "w": right - left + 1, "h": bottom - top + 1, "frame": (0, 0, 0, 0)}

        return poll("the window did not show on the screen", find)

    def exited(self, timeout):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None


class Lesson:
    """Plays the lesson on a started Numira and checks every answer the window gives."""

    def __init__(self, app, screenshots):
        self.app = app
        self.env = app.env
        self.shots_dir = screenshots
        self.present = set(range(1, 101))
        self.marked = set()
        self.kept_warning = False
        g = app.geometry()
        self.origin = (g["x"], g["y"])
        left, right, top, bottom = g["frame"]
        self.frame = (-left, -top, g["w"] + left + right, g["h"] + top + bottom)

    # -- the learner's hands -------------------------------------------------------------
    def on_screen(self, x, y):
        s = self.app.scale
        return str(self.origin[0] + int(x * s + 0.5)), str(self.origin[1] + int(y * s + 0.5))

    def click_at(self, *points):
        cmd = list(MOUSE)
        for x, y in points:
            cmd += [*self.app.desk.pointer_to(*self.on_screen(x, y)), "click", "1"]
        if self.app.desk.weston:
            # weston draws the pointer into the picture: park it where no check looks.
            cmd += self.app.desk.pointer_to(*self.on_screen(*QUIET_SPOT))
        run(cmd, self.app.desk.input_env, timeout=CLICKS_TIMEOUT)

    def move_to(self, x, y):
        run([*MOUSE, *self.app.desk.pointer_to(*self.on_screen(x, y))], self.app.desk.input_env)

    def click_cells(self, cells):
        if cells:
            self.click_at(*(centre(cell_rect(n)) for n in cells))

    # -- the learner's eyes --------------------------------------------------------------
    def grab(self):
        return Shot(self.app.desk.grab(), self.origin, self.app.scale)

    def keep(self, shot, name):
        if self.shots_dir:
            shot.save_png(os.path.join(self.shots_dir, name), self.frame)

    def expected_state(self, n):
        if n not in self.present:
            return "gone"
        return "marked" if n in self.marked else "plain"

    def board_mismatches(self, shot, cells=range(1, 101)):
        return [f"cell {n} is {shot.cell_state(n)}, expected {self.expected_state(n)}"
                for n in cells if shot.cell_state(n) != self.expected_state(n)]

    def wait_board(self, what, cells=range(1, 101)):
        def probe():
            shot = self.grab()
            if self.warning_shown(shot):
                raise Failure(f"{what}: a warning covers the board instead")
            bad = self.board_mismatches(shot, cells)
            return (not bad, shot if not bad else "; ".join(bad[:6]))

        return poll(what, probe)

    def warning_shown(self, shot):
        return shot.count(BOARD, NAVY) >= 500 and self.button_hidden(shot, EXIT)

    def hover_frame_on(self, shot, n):
        x, y, w, h = cell_rect(n)
        return shot.px(x - 1, y + h // 2) == RED and shot.px(x + w, y + h // 2) == RED

    def settle_on(self, n):
        """Moves onto cell n and waits for its hover frame: the clicks sent before are then handled."""
        target = centre(cell_rect(n))
        self.move_to(*target)
        moved = [time.monotonic()]

        def framed():
            if self.hover_frame_on(self.grab(), n):
                return True, None
            # On a busy machine a move into weston's window can come to nothing (its x11 backend
            # makes relative moves of them): move again, as a hand would.
            if self.app.desk.weston and time.monotonic() - moved[0] > 3:
                self.move_to(*target)
                moved[0] = time.monotonic()
            return False, f"pixel at cell {n}'s left edge is not {hexc(RED)}"

        poll(f"no red hover frame drew itself around cell {n}", framed)

    @staticmethod
    def button_shown(shot, rect):
        return shot.share(rect, GREEN) < 0.1

    @staticmethod
    def button_hidden(shot, rect):
        return shot.share(rect, GREEN) > 0.9

    @staticmethod
    def caption_shown(shot, rect):
        """Dark strokes of text inside the button, away from its edges and focus frame."""
        x, y, w, h = rect
        return sum(1 for p in shot.pixels((x + 8, y + 6, w - 16, h - 12)) if sum(p) < 300) >= 20

    # -- the steps -----------------------------------------------------------------------
    def check_toggle(self):
        """A click marks a number in aqua, a second click gives it back its blue."""
        n = 50
        self.click_cells([n])
        self.marked.add(n)
        self.wait_board(f"clicking cell {n} did not mark it", [n])

        def next_shown():
            # A window of its own, painted apart from the board: on a busy machine it may show a
            # moment after the cell does.
            shot = self.grab()
            if self.button_shown(shot, NEXT):
                return True, shot
            return False, f"{shot.share(NEXT, GREEN):.0%} green"

        shot = poll("the Next button did not appear after the first click", next_shown)
        if shot.count(cell_rect(n), AQUA) == 0:
            raise Failure(f"cell {n} shows no {hexc(AQUA)} pixel after being marked")
        time.sleep(DOUBLE_CLICK_GAP)
        self.click_cells([n])
        self.marked.discard(n)
        self.wait_board(f"a second click on cell {n} did not unmark it", [n])

        # A double click is one click and a second press that is none: the number is marked once.
        time.sleep(DOUBLE_CLICK_GAP)
        run([*MOUSE, *self.app.desk.pointer_to(*self.on_screen(*centre(cell_rect(n)))), "click", "1", "sleep", "0.08",
             "click", "1"], self.app.desk.input_env, timeout=CLICKS_TIMEOUT)
        self.marked.add(n)
        self.settle_on(n + 1)
        self.wait_board(f"a double click on cell {n} did not mark it just once", [n])
        time.sleep(DOUBLE_CLICK_GAP)
        self.click_cells([n])
        self.marked.discard(n)
        self.wait_board(f"a click after the double click on cell {n} did not unmark it", [n])

    def step_marks(self, step):
        if "multiples of" in step:
            p = step["multiples of"]
            return [n for n in sorted(self.present) if n % p == 0 and n != p]
        return list(step["marks"])

    def mark(self, cells, what):
        todo = [n for n in cells if n not in self.marked]
        self.marked.update(todo)
        return self.toggle_shown(todo, what)

    def unmark(self, cells, what):
        self.marked.difference_update(cells)
        return self.toggle_shown(cells, what)

    def toggle_shown(self, cells, what):
        """Clicks each cell once and waits for the board to show it."""
        self.click_cells(cells)
        return self.wait_board(what)

    def press_next(self):
        self.click_at(centre(NEXT))

    def check_warning(self, step, before, slip, put_away=None, how="clicking the warning away"):
        """The warning covers the board and buttons, the hint box shows through, a click (or
        put_away) clears it."""

        def covered():
            shot = self.grab()
            visible = [n for n in sorted(self.present)
                       if shot.count(cell_rect(n), WHITE) or shot.count(cell_rect(n), BLUE)
                       or shot.count(cell_rect(n), AQUA)]
            navy = shot.count(BOARD, NAVY)
            if visible:
                return False, f"cells {visible[:8]} still show their bevel or number"
            if navy < 500:
                return False, f"only {navy} {hexc(NAVY)} message pixels over the board"
            if not self.button_hidden(shot, EXIT):
                return False, f"the Exit button still shows ({shot.share(EXIT, GREEN):.0%} green)"
            return True, shot

        shot = poll(f"step {step}: sending a board with {slip} brought up no warning over the board", covered)
        white = shot.share(HINT_BOX, WHITE)
        if white < 0.6:
            raise Failure(f"step {step}: the hint box does not show through the warning "
                          f"(only {white:.0%} of it is white)")
        if not self.kept_warning:  # the first warning stands for all of them
            self.keep(shot, "step-wrong.png")
            self.kept_warning = True

        if put_away:
            put_away()
        else:
            self.click_at(QUIET_SPOT)

        def cleared():
            shot = self.grab()
            if not self.button_shown(shot, EXIT):
                return False, "the Exit button is still covered"
            changed = [n for n in range(1, 101) if shot.raw(cell_rect(n)) != before.raw(cell_rect(n))]
            if changed:
                return False, f"the board is not as it was before Next, cells {changed[:10]} differ"
            if not self.button_shown(shot, NEXT):
                return False, "the Next button did not come back"
            return True, shot

        poll(f"step {step}: {how}", cleared)

    def check_passed(self, step, title_before):
        """A right board loses its marked numbers, leaving window green; the rest stay as they were."""
        removed = sorted(self.marked)
        self.present -= self.marked
        self.marked.clear()
        self.wait_board(f"step {step}: Next did not remove the marked numbers {removed}")

        def moved_on():
            s = self.grab()
            if not self.button_hidden(s, NEXT):
                return False, f"the Next button still shows ({s.share(NEXT, GREEN):.0%} of it green)"
            if s.raw(TITLE) == title_before:
                return False, "the step title did not change"
            return True, s

        return poll(f"step {step}: after a right board", moved_on)

    def clicks_change_nothing(self, when, cells, settle):
        """Clicks that must be ignored; the hover frame moving on proves they were handled."""
        before = self.grab()
        self.click_cells(cells)
        self.settle_on(settle)
        shot = self.grab()
        bad = self.board_mismatches(shot)
        if bad:
            raise Failure(f"{when}: a click changed the board: " + "; ".join(bad[:6]))
        if self.button_shown(shot, NEXT) != self.button_shown(before, NEXT):
            raise Failure(f"{when}: a click that should be ignored changed the Next button")

    def keys_press_nothing(self, when, settle):
        """Enter and Space right after a passed step: the Next button went away with the focus, which
        stays with the window, so neither key presses a button. The hover frame moving on proves
        the keys were handled."""
        run(["xdotool", "key", "Return", "space"], self.app.desk.input_env)
        try:
            self.settle_on(settle)
        except Failure:
            if self.app.proc.poll() is not None:
                raise Failure(f"{when}: the keys pressed Exit") from None
            raise
        shot = self.grab()
        bad = self.board_mismatches(shot)
        if bad:
            raise Failure(f"{when}: the keys changed the board: " + "; ".join(bad[:6]))
        if self.button_shown(shot, NEXT) or self.warning_shown(shot):
            raise Failure(f"{when}: the keys pressed Next")

    def play(self):
        start = self.grab()
        start_title = start.raw(TITLE)
        bad = self.board_mismatches(start)
        if bad:
            raise Failure("the board at the start is not 1 to 100 in blue: " + "; ".join(bad[:6]))
        if not self.button_hidden(start, NEXT):
            raise Failure("the Next button shows before any number was clicked")
        if not self.caption_shown(start, EXIT):
            raise Failure("the Exit button shows no caption")
        if start.share(HINT_BOX, WHITE) < 0.9:
            raise Failure("the hint box is not white at the start")

        self.check_toggle()
        title = start_title
        for i, step in enumerate(LESSON, start=1):
            marks = self.step_marks(step)
            if step["wrong"]:
                kind, n = step["wrong"]
                slip = f"{n} left unmarked" if kind == "forget" else f"{n} marked too"
                sent = [m for m in marks if m != n] if kind == "forget" else marks + [n]
                before = self.mark(sent, f"step {i}: the board did not show the marks")
                self.press_next()
                self.check_warning(i, before, slip)
                if kind == "forget":
                    self.mark([n], f"step {i}: marking {n} after the warning failed")
                else:
                    time.sleep(DOUBLE_CLICK_GAP)
                    self.unmark([n], f"step {i}: unmarking {n} after the warning failed")
            shot = self.mark(marks, f"step {i}: the board did not show the marks")
            self.keep(shot, f"step-{i}.png")
            self.press_next()
            shot = self.check_passed(i, title)
            title = shot.raw(TITLE)
            if i == 1:
                self.keys_press_nothing("step 2, Enter and Space right after Next", settle=3)
                self.clicks_change_nothing("step 2, clicking where 1 was", [1], settle=2)

        if sorted(self.present) != PRIMES:
            raise Failure(f"the numbers left are {sorted(self.present)}, not the primes below 100")
        done = self.grab()
        if done.raw(TITLE) == start_title:
            raise Failure("the title still reads as at the start after the last step")
        self.keep(done, "step-done.png")
        self.clicks_change_nothing("after the last step", [2, 97, 4], settle=3)


ARROWS = {"Left": (0, -1), "Right": (0, 1), "Up": (-1, 0), "Down": (1, 0)}


def cursor_step(n, key, present):
    """Where an arrow takes the board's cursor from n: the nearest remaining cell that way in its
    row or column, or nowhere."""
    r, c = divmod(n - 1, 10)
    dr, dc = ARROWS[key]
    while 0 <= r + dr < 10 and 0 <= c + dc < 10:
        r, c = r + dr, c + dc
        if r * 10 + c + 1 in present:
            return r * 10 + c + 1
    return n


def cursor_path(start, goal, present):
    """The fewest arrow keys that take the cursor from start to goal."""
    paths, todo = {start: []}, [start]
    for n in todo:
        for key in ARROWS:
            m = cursor_step(n, key, present)
            if m not in paths:
                paths[m] = paths[n] + [key]
                todo.append(m)
    if goal not in paths:
        raise Failure(f"no arrow keys lead from cell {start} to cell {goal}")
    return paths[goal]


class KeyboardLesson(Lesson):
    """The lesson by keyboard alone: Tab round Next, Exit and the board, arrows to a cell, Space on
    it, Next pressed by Enter or Space, the warning put away by Escape, Space or Enter. The pointer
    stays off the cells, so the red frame the board shows is the cursor's."""

    # The key that presses Next at each step, and the one that puts each slip's warning away.
    NEXT_KEYS = ["Return", "space", "Return", "space", "Return"]
    AWAY_KEYS = {2: "Escape", 4: "space", 5: "Return"}

    def __init__(self, app, screenshots):
        super().__init__(app, screenshots)
        self.cursor = 1  # the lowest number on the board
        self.focus = "Exit"  # the first focus at the start
        # On the window's bare surface, where it moves no frame: with no window manager the keys go
        # to the window under the pointer.
        self.move_to(*QUIET_SPOT)

    def keys(self, *names):
        if names:
            run(["xdotool", "key", "--delay", "60", *names], self.app.desk.input_env, timeout=120)

    def to_board(self):
        # The board is the last stop: Tab reaches it from Exit, Shift+Tab from Next or from the
        # window itself (after a passed step).
        keys = {"board": [], "Exit": ["Tab"], "Next": ["shift+Tab"], "window": ["shift+Tab"]}[self.focus]
        self.focus = "board"
        return keys

    def to_next(self):
        keys = {"Next": [], "board": ["Tab"], "Exit": ["shift+Tab"], "window": ["Tab", "shift+Tab"]}[self.focus]
        self.focus = "Next"
        return keys

    def framed(self, what):
        """The red frame stands around the cursor's cell."""
        poll(f"{what}: no red frame around cell {self.cursor}, where the cursor should be",
             lambda: (self.hover_frame_on(self.grab(), self.cursor), f"cell {self.cursor}'s left edge is not red"))

    def toggle(self, cells, what):
        keys = self.to_board()
        for n in cells:
            keys += cursor_path(self.cursor, n, self.present) + ["space"]
            self.cursor = n
            self.marked ^= {n}
        self.keys(*keys)
        shot = self.wait_board(what)
        self.framed(what)
        return shot

    def press_next(self, key):
        self.keys(*self.to_next(), key)

    def passed(self):
        """Next went away with the focus, which stays with the window; a removed cursor cell hands
        the cursor to the lowest number above it, else the highest below."""
        self.focus = "window"
        left = self.present - self.marked
        if self.cursor not in left:
            above = [n for n in left if n > self.cursor]
            self.cursor = min(above) if above else max(left)

    def play(self):
        title = self.grab().raw(TITLE)
        for i, step in enumerate(LESSON, start=1):
            marks = self.step_marks(step)
            if step["wrong"]:
                kind, n = step["wrong"]
                slip = f"{n} left unmarked" if kind == "forget" else f"{n} marked too"
                sent = [m for m in marks if m != n] if kind == "forget" else marks + [n]
                before = self.toggle(sent, f"step {i}: Space on the cells did not mark them")
                self.press_next("Return")
                away = self.AWAY_KEYS[i]
                self.check_warning(i, before, slip, lambda: self.keys(away), f"pressing {away} on the warning")
                # Put away, the warning hands the focus back to Next.
                self.focus = "Next"
                self.toggle([n], f"step {i}: Space on {n} after the warning did not toggle it")
            rest = [m for m in marks if m not in self.marked]
            shot = self.toggle(rest, f"step {i}: Space on the cells did not mark them")
            self.keep(shot, f"keys-step-{i}.png")
            self.press_next(self.NEXT_KEYS[i - 1])
            self.passed()
            shot = self.check_passed(i, title)
            title = shot.raw(TITLE)
        if sorted(self.present) != PRIMES:
            raise Failure(f"the numbers left are {sorted(self.present)}, not the primes below 100")
        # Finished: Space on the board changes nothing, and the frame still follows the arrows.
        goal = 97 if self.cursor != 97 else 2
        self.keys(*self.to_board(), "space", *cursor_path(self.cursor, goal, self.present), "space")
        self.cursor = goal
        self.framed("after the last step, arrows on the board")
        bad = self.board_mismatches(self.grab())
        if bad:
            raise Failure("after the last step Space changed the board: " + "; ".join(bad[:6]))


def check_placement(app):
    if app.desk.weston:
        check_weston_placement(app)
        return
    if app.desk.kind == "openbox":  # with no window manager nothing is ever active
        app.wait_active()

    def centred():
        g = app.geometry()
        left, right, top, bottom = g["frame"]
        fw, fh = g["w"] + left + right, g["h"] + top + bottom
        fx, fy = g["x"] - left, g["y"] - top
        want = ((SCREEN_W - fw) // 2, (SCREEN_H - fh) // 2)
        slack_x, slack_y = app.desk.launcher.centring_slack
        ok = abs(fx - want[0]) <= slack_x and abs(fy - want[1]) <= slack_y
        return ok, f"frame {fw}x{fh} at ({fx},{fy}), expected at {want} on a {SCREEN_W}x{SCREEN_H} screen"

    poll("the window did not centre its frame on the screen", centred, timeout=5)
    check_client_size(app)
    check_x_properties(app)


def check_client_size(app):
    g = app.geometry()
    _, _, client_w, client_h = scaled((0, 0, CLIENT_W, CLIENT_H), app.scale)
    if (g["w"], g["h"]) != (client_w, client_h):
        raise Failure(f"the client area is {g['w']}x{g['h']}, not {client_w}x{client_h}")


def check_x_properties(app):
    """The caption, and the size fixed for the window manager."""
    caption = run(["xprop", "-id", app.win, "_NET_WM_NAME"], app.env)
    if f'"{CAPTION}"' not in caption:
        raise Failure(f"the caption is {caption.strip()!r}, not {CAPTION!r}")
    _, _, client_w, client_h = scaled((0, 0, CLIENT_W, CLIENT_H), app.scale)
    hints = run(["xprop", "-id", app.win, "WM_NORMAL_HINTS"], app.env)
    for bound in ("minimum", "maximum"):
        if f" {bound} size: {client_w} by {client_h}" not in hints:
            raise Failure(f"the window does not fix its size to {client_w}x{client_h} ({bound}):\n{hints.strip()}")


def check_weston_placement(app):
    """A client of weston cannot place itself. Its client area keeps the designed size wherever the
    shell puts it; the kiosk shell centres a Wayland window on its output."""
    check_client_size(app)
    if app.desk.x_client:
        # The kiosk shell gives an X window the whole output, whatever size it asks for: the
        # window shows at its own size in the corner of that, and is not centred.
        check_x_properties(app)
    elif app.desk.kind == "weston-kiosk":
        g = app.geometry()
        want = ((WESTON_W - CLIENT_W) // 2, (WESTON_H - CLIENT_H) // 2)
        if (g["x"], g["y"]) != want:
            raise Failure(f"the kiosk shell put the client area at ({g['x']},{g['y']}), not at {want}")


def check_quiet(app):
    """The re-centring a client of weston cannot do is left undone without a word."""
    if app.desk.weston and app.stderr():
        raise Failure(f"the program wrote to stderr under {app.desk.kind}:\n{app.stderr()}")


def close_with(app, how, action):
    action()
    rc = app.exited(20)
    if rc is None:
        raise Failure(f"the program was still running 20 s after {how}")
    if rc != 0:
        raise Failure(f"after {how} the program ended with status {rc}; its output:\n{app.stderr()}")
    check_quiet(app)


def mode_lesson(binary, workdir):
    app = None
    with new_desktop(workdir) as desk:
        try:
            app = Numira(desk, binary)
            check_placement(app)
            shots = os.environ.get("NUMIRA_SCREENSHOTS")
            if shots:
                os.makedirs(shots, exist_ok=True)
            lesson = Lesson(app, shots)
            # Nothing clicked yet: the board is there whether or not the desktop gave any focus.
            lesson.wait_board("the board did not appear without any click")
            lesson.play()
            close_with(app, "clicking Exit", lambda: lesson.click_at(centre(EXIT)))
        except Failure as e:
            if app and app.proc.poll() is not None:
                raise Failure(f"{e}\nNumira {app.state()}") from None
            raise


def mode_keyboard_exit(binary, workdir):
    """Quitting without the mouse: Exit holds the focus at the start, and the window manager's close."""
    with new_desktop(workdir) as desk:
        for key in ("Return", "space", "alt+F4"):
            app = Numira(desk, binary)
            app.wait_active()
            # Keys are for a window that is ready: its board is up once it has activated.
            Lesson(app, None).wait_board("the board did not come up")
            close_with(app, f"pressing {key} at the start", lambda: run(["xdotool", "key", key], desk.env))


def mode_keyboard_lesson(binary, workdir):
    """The whole lesson by keyboard alone, judged on the screen, and Exit pressed by Enter."""
    with new_desktop(workdir) as desk:
        app = Numira(desk, binary)
        check_placement(app)
        shots = os.environ.get("NUMIRA_SCREENSHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
        lesson = KeyboardLesson(app, shots)
        lesson.wait_board("the board did not appear")
        lesson.play()
        # The board has the focus and Next is gone: Tab goes round to Exit.
        close_with(app, "Tab to Exit and Enter", lambda: lesson.keys("Tab", "Return"))


def mode_no_display(binary, workdir):
    env = own_environment()
    try:
        done = subprocess.run([binary], env=env, cwd=workdir, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        raise Failure("without a display the program was still running after 60 s") from None
    err = done.stderr.decode(errors="replace")
    lines = err.splitlines()
    if done.returncode < 0:
        raise Failure(f"without a display the program died of signal {-done.returncode}:\n{err}")
    if done.returncode != 1:
        raise Failure(f"without a display the program ended with status {done.returncode}, not 1:\n{err}")
    if len(lines) != 1 or not lines[0].strip():
        raise Failure(f"without a display the program wrote {len(lines)} lines to stderr, not one sentence:\n{err}")


def mode_other_program(binary, workdir):
    """Coming back from another program is no activation of the form: the window stays where it was put."""
    with new_desktop(workdir) as desk:
        app = Numira(desk, binary)
        check_placement(app)
        run(["xdotool", "windowmove", "--sync", app.win, "40", "50"], desk.env)

        def moved():
            g = app.geometry()
            return (g["x"], g["y"]) != ((SCREEN_W - g["w"]) // 2, (SCREEN_H - g["h"]) // 2), f"client at ({g['x']},{g['y']})"

        poll("the window manager did not move the window", moved, timeout=5)
        placed = app.geometry()
        other = desk.spawn("xmessage", ["xmessage", "-name", "other-program", "another program"], env=desk.env)
        other_win = run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "other-program"], desk.env,
                        timeout=30).split()[0]
        run(["xdotool", "windowactivate", "--sync", other_win], desk.env)
        run(["xdotool", "windowactivate", "--sync", app.win], desk.env)
        app.wait_active()
        # The program handles its events in order: once the hover frame follows the pointer, it has
        # handled the activation, and any re-centring it made of it has been asked for.
        Lesson(app, None).settle_on(1)
        now = app.geometry()
        if (now["x"], now["y"]) != (placed["x"], placed["y"]):
            raise Failure(f"coming back from another program moved the window from ({placed['x']},{placed['y']}) "
                          f"to ({now['x']},{now['y']}): it was taken for an activation of the form")
        other.terminate()
        close_with(app, "clicking Exit", lambda: run(
            [*MOUSE, "mousemove", str(now["x"] + EXIT[0] + EXIT[2] // 2), str(now["y"] + EXIT[1] + EXIT[3] // 2),
             "click", "1"], desk.env, timeout=CLICKS_TIMEOUT))


TITLE_RIGHT = 622  # where the design puts the right edge of the right-justified "Numira"
TITLE_ROWS = (540, 2, 94, 18)  # the strip the title's text lies in, and nothing else but green


def first_painted(shot, n):
    """The screen pixel (client coordinates) each cell is painted from, read off the picture: the
    first pixel that is not the window's green, going right along the cell's middle row from the
    gap before it, and going down its middle column from the gap above it."""
    x, y, w, h = cell_rect(n)
    s = shot.scale
    row, column = int((y + h / 2) * s), int((x + w / 2) * s)
    left = next((i for i in range(int((x - 1.5) * s), int((x + w) * s)) if shot.px(i, row) != GREEN), None)
    top = next((i for i in range(int((y - 1.5) * s), int((y + h) * s)) if shot.px(column, i) != GREEN), None)
    return left, top


def title_right(shot):
    """Where the title's text ends, in the design's pixels: just past its last pixel of ink."""
    x0, y0, w, h = scaled(TITLE_ROWS, shot.scale)
    last = max((x for y in range(y0, y0 + h) for x in range(x0, x0 + w) if shot.px(x, y) != GREEN), default=None)
    return None if last is None else (last + 1) / shot.scale


def mode_scaled_start(binary, workdir):
    """At the density the program runs at the whole window scales: its size, its place and the
    board in it. Each cell is painted from the design's edges scaled, and a click on the first pixel
    painted for it marks that cell; the title's text ends where the design's label ends."""
    with new_desktop(workdir) as desk:
        app = Numira(desk, binary)
        check_placement(app)
        shots = os.environ.get("NUMIRA_SCREENSHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
        lesson = Lesson(app, shots)
        shot = lesson.wait_board("the board at the start is not 1 to 100 in blue")
        lesson.keep(shot, "scaled-start.png")
        if shot.share(HINT_BOX, WHITE) < 0.9:
            raise Failure(f"the hint box is not in place: only {shot.share(HINT_BOX, WHITE):.0%} of it is white")
        if not lesson.button_shown(shot, EXIT):
            raise Failure("the Exit button is not in place")
        firsts = {n: first_painted(shot, n) for n in range(1, 101)}
        designed = {n: scaled(cell_rect(n), app.scale)[:2] for n in firsts}
        misplaced = [f"cell {n} painted from {firsts[n]}, not {designed[n]}" for n in firsts if firsts[n] != designed[n]]
        if misplaced:
            raise Failure("cells are not painted where the design's edges land: " + "; ".join(misplaced[:6]))
        right = title_right(shot)
        if right is None or abs(right - TITLE_RIGHT) >= 1:
            raise Failure(f"the title's text ends at x = {right} (design pixels), not at {TITLE_RIGHT}")
        def click_firsts(cells):
            # Each click lands on another cell, so no two make a double click.
            cmd = list(MOUSE)
            for n in cells:
                x, y = firsts[n]
                cmd += ["mousemove", str(lesson.origin[0] + x), str(lesson.origin[1] + y), "click", "1"]
            run(cmd, desk.input_env, timeout=2 * CLICKS_TIMEOUT)

        click_firsts(range(1, 101))
        lesson.marked = set(range(1, 101))
        lesson.wait_board("a click on each cell's first painted pixel did not mark every cell")
        close_with(app, "clicking Exit", lambda: lesson.click_at(centre(EXIT)))


# Cells clicked while openbox is late: the first row's odd numbers and the first column, so each
# click lands on another cell than the one before.
HELD_BACK_CELLS = [1, 3, 5, 7, 9, 11, 21, 31, 41, 51, 61, 71, 81, 91]
LATE_FOR = 1.0  # seconds openbox is kept from answering: longer than sending the whole run takes


def mode_held_back_clicks(binary, workdir):
    """A run of clicks sent while the window manager is late to let the first press go on: it holds
    back the pointer's events meanwhile, and still every cell clicked is marked, then unmarked."""
    with new_desktop(workdir) as desk:
        app = Numira(desk, binary)
        check_placement(app)
        lesson = Lesson(app, None)
        lesson.wait_board("the board did not appear")
        openbox = next((p for name, p in desk.procs if name == "openbox"), None)
        if openbox is None:
            raise Failure("clicks held back by the window manager need the openbox desktop")
        for what, change in (("marked", lesson.marked.update), ("unmarked", lesson.marked.difference_update)):
            os.kill(openbox.pid, signal.SIGSTOP)
            late = threading.Timer(LATE_FOR, os.kill, (openbox.pid, signal.SIGCONT))
            late.start()
            try:
                lesson.click_cells(HELD_BACK_CELLS)
            finally:
                late.cancel()
                os.kill(openbox.pid, signal.SIGCONT)
            change(HELD_BACK_CELLS)
            lesson.wait_board(f"clicks sent while openbox was late left cells not {what}")
        close_with(app, "clicking Exit", lambda: lesson.click_at(centre(EXIT)))


# Where Qt's client-side decoration on Wayland (Qt 6.4) has its resize edges and its close box, in
# client coordinates: a 3-px border on three sides, a 30-px title bar above.
DECORATION_GRIPS = (("the bottom-right corner", (641, 437)), ("the right edge", (641, 218)),
                    ("the bottom edge", (320, 437)))
CLOSE_BOX = (626, -16)


def run_of(shot, start, step, limit):
    """How many pixels from start on, in the step's direction, have start's colour."""
    x, y = start
    colour = shot.px(x, y)
    n = 0
    while n < limit and shot.px(x + n * step[0], y + n * step[1]) == colour:
        n += 1
    return n


def mode_unseen_start(binary, workdir):
    """With no seat at all nothing can ever be focused or clicked: the board is on the output all
    the same."""
    with new_desktop(workdir) as desk:
        app = Numira(desk, binary)
        check_placement(app)
        shot = Lesson(app, None).wait_board("the board did not appear with no focus given")
        if not Lesson.button_shown(shot, EXIT):
            raise Failure("the Exit button is not in place")
        if app.proc.poll() is not None:
            raise Failure(f"Numira {app.state()}")
        check_quiet(app)


def mode_decoration(binary, workdir):
    """The window drawn with its own decoration: dragging its border leaves the fixed size as it
    is, and its close box ends the program."""
    with new_desktop(workdir) as desk:
        app = Numira(desk, binary)
        check_placement(app)
        lesson = Lesson(app, None)
        lesson.wait_board("the board did not appear without any click")
        for name, grip in DECORATION_GRIPS:
            x, y = map(int, lesson.on_screen(*grip))
            drag = ["mousedown", "1"]
            for step in range(1, 5):  # in steps, as a hand drags
                drag += ["mousemove", str(x + 30 * step), str(y + 25 * step)]
            run([*MOUSE, *desk.pointer_to(x, y), "sleep", "0.2", *drag, "sleep", "0.2", "mouseup", "1"],
                desk.input_env)
            try:
                lesson.settle_on(1)  # handled after the drag, so the drag was handled
            except Failure as e:
                raise Failure(f"after dragging {name} of the decoration: {e}") from None

            def unchanged():
                g = app.located()
                lesson.origin = (g["x"], g["y"])
                shot = lesson.grab()
                # The form paints its own 640 x 436 whatever the window's size: a grown window
                # shows as a border wider on the right or below than on the left.
                border = [run_of(shot, (-1, CLIENT_H // 2), (-1, 0), CLIENT_W),
                          run_of(shot, (CLIENT_W, CLIENT_H // 2), (1, 0), CLIENT_W),
                          run_of(shot, (CLIENT_W // 2, CLIENT_H), (0, 1), CLIENT_H)]
                return ((g["w"], g["h"]) == (CLIENT_W, CLIENT_H) and len(set(border)) == 1,
                        f"client area {g['w']}x{g['h']}, border left/right/below {border} px")

            # A window that took the drag keeps its new size: the wait only lets it settle.
            poll(f"dragging {name} of the decoration changed the window", unchanged, timeout=10)
        close_with(app, "clicking the decoration's close box", lambda: lesson.click_at(CLOSE_BOX))


MODES = {"lesson": mode_lesson, "keyboard_exit": mode_keyboard_exit, "keyboard_lesson": mode_keyboard_lesson, "no_display": mode_no_display,
         "other_program": mode_other_program, "scaled_start": mode_scaled_start, "decoration": mode_decoration,
         "unseen_start": mode_unseen_start, "held_back_clicks": mode_held_back_clicks}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--mode", choices=sorted(MODES), default="lesson")
    parser.add_argument("--desktop", choices=DESKTOPS, default="openbox", help="where the program runs")
    parser.add_argument("--wine", action="store_true", help="run the Windows build under Wine")
    parser.add_argument("--dpi", type=int, default=96, help="the density Wine runs the program at")
    parser.add_argument("binary")
    args = parser.parse_args()
    if args.dpi != 96 and not args.wine:
        parser.error("--dpi is for the Windows build under --wine")
    global WINE_DPI, DESKTOP
    WINE_DPI = args.dpi if args.wine else None
    DESKTOP = args.desktop
    binary = os.path.abspath(args.binary)
    if not os.access(binary, os.X_OK):
        print(f"FAIL: {binary} is not an executable program", file=sys.stderr)
        return 2
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))  # so a killed run still cleans up
    began = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="numira-e2e-") as workdir:
        try:
            MODES[args.mode](binary, workdir)
        except Failure as e:
            print(f"FAIL ({args.mode}): {e}", file=sys.stderr)
            return 1
    print(f"ok ({args.mode}, {time.monotonic() - began:.1f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
