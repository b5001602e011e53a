"""Private desktops for end-to-end runs, and the waiting and running the tests share.

A Desktop is a session bus of its own plus one of the DESKTOPS: a private Xvfb display under
openbox, or one with no window manager at all (nothing ever hands a window the focus), or the
Wayland compositor weston, with its x11 backend inside an Xvfb of its own (the kiosk shell, the
kiosk shell with the program as an X client of XWayland, or the desktop shell) or with its headless
backend (desktop shell, the program on Wayland or XWayland), which has no seat. Wine can run on
top. Everything a Desktop starts dies with the test, even when the test is killed.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import time

SCREEN_W, SCREEN_H = 1280, 1024
POLL_TIMEOUT = 20.0  # generous: sanitizer builds and parallel tests are slow
DESKTOPS = ("openbox", "bare", "weston-kiosk", "weston-xwayland", "weston-desktop", "weston-headless",
            "weston-headless-xwayland")

# weston's output inside its Xvfb, and a spot of that Xvfb outside it: weston's x11 backend turns
# pointer motion into relative moves, so every move comes in from outside to land where it aims.
WESTON_W, WESTON_H = 1280, 800
OUTER_W, OUTER_H = 1400, 900
OUTSIDE_WESTON = (1390, 890)


class Failure(Exception):
    pass


def own_environment():
    """The caller's environment without its display, buses and Qt settings (platform, scale, font
    resolution, theme), which would change what the program shows or talks to; each run sets its
    own."""
    return {k: v for k, v in os.environ.items()
            if not k.startswith("QT_") and k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY",
                                                     "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")}


def run(cmd, env, timeout=15, check=True, cwd=None):
    try:
        done = subprocess.run(cmd, env=env, capture_output=True, timeout=timeout, cwd=cwd)
    except subprocess.TimeoutExpired:
        raise Failure(f"{cmd[0]} did not answer within {timeout} s: {' '.join(cmd)}") from None
    if check and done.returncode != 0:
        raise Failure(f"{' '.join(cmd)} failed ({done.returncode}): {done.stderr.decode(errors='replace').strip()}")
    return done.stdout.decode(errors="replace")


def poll(what, probe, timeout=POLL_TIMEOUT, interval=0.05):
    """Calls probe until it returns something true; fails with its last complaint otherwise."""
    deadline = time.monotonic() + timeout
    while True:
        ok, detail = probe()
        if ok:
            return detail
        if time.monotonic() > deadline:
            raise Failure(f"{what}: {detail}")
        time.sleep(interval)


def die_with_parent():
    """Run in each child: even a SIGKILLed test (a CTest timeout) then leaves no display behind."""
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Desktop:
    """A private desktop of one of the DESKTOPS kinds: Xvfb with openbox or with no window manager,
    or weston. Everything started here is stopped in close()."""

    def __init__(self, workdir, kind, wine_dpi=None):
        self.workdir = workdir
        self.kind = kind
        self.wine_dpi = wine_dpi  # run Windows programs under Wine at this density
        self.procs = []
        self.bus = None
        self.env = None
        self.input_env = None  # where xdotool and import act: the X display the learner sees
        self.launcher = None

    @property
    def weston(self):
        return self.kind.startswith("weston")

    @property
    def x_client(self):
        """Whether the program is an X client, whose window X tools can find and read."""
        return self.kind in ("openbox", "bare") or self.xwayland

    @property
    def xwayland(self):
        return self.kind.endswith("xwayland")

    @property
    def headless(self):
        return self.kind.startswith("weston-headless")

    def spawn(self, name, cmd, env=None, **kw):
        log = open(os.path.join(self.workdir, name + ".log"), "wb")
        p = subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                             preexec_fn=die_with_parent, **kw)
        log.close()
        self.procs.append((name, p))
        return p

    def log(self, name):
        try:
            with open(os.path.join(self.workdir, name + ".log"), "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    def start(self):
        tools = {"openbox": ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import"),
                 "bare": ("Xvfb", "xdotool", "xwininfo", "xprop", "import"),
                 "weston-kiosk": ("Xvfb", "weston", "xdotool", "import"),
                 "weston-xwayland": ("Xvfb", "weston", "Xwayland", "xdotool", "xprop", "import"),
                 "weston-desktop": ("Xvfb", "weston", "xdotool", "import"),
                 "weston-headless": ("weston", "weston-screenshooter", "convert"),
                 "weston-headless-xwayland": ("weston", "Xwayland", "weston-screenshooter", "convert", "xdotool",
                                              "xprop")}[self.kind]
        for tool in ("dbus-daemon", *tools):
            if not shutil.which(tool):
                raise Failure(f"{tool} is not installed (scripts/install-dependencies.sh installs it)")
        self.start_bus()
        if self.weston:
            self.start_weston()
        else:
            self.start_x()
        self.launcher = Launcher(self, self.wine_dpi)
        self.launcher.start()
        self.env = self.launcher.env

    def spawn_reporting(self, name, cmd, what):
        """Starts a server that writes one line naming where it listens to the descriptor given in
        place of {fd} in cmd, and returns that line."""
        r, w = os.pipe()
        try:
            self.spawn(name, [arg.replace("{fd}", str(w)) for arg in cmd], pass_fds=(w,))
        finally:
            os.close(w)
        line = b""
        deadline = time.monotonic() + 20
        with os.fdopen(r, "rb", buffering=0) as pipe:
            while not line.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([pipe], [], [], left)[0]:
                    raise Failure(f"{name} did not report {what} within 20 s:\n" + self.log(name))
                got = pipe.read(256)
                if not got:
                    raise Failure(f"{name} stopped before reporting {what}:\n" + self.log(name))
                line += got
        return line.decode().strip()

    def start_bus(self):
        """A session bus of this run's own: what the program and the desktop look up or start on
        a bus (the accessibility bus, a theme's settings) stays in this run, and goes down with it."""
        self.bus = self.spawn_reporting("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                                        "--print-address={fd}"], "a bus address")

    def start_xvfb(self, width, height):
        """Starts an Xvfb of that size and gives an environment that names it and this run's bus."""
        number = self.spawn_reporting("Xvfb", ["Xvfb", "-displayfd", "{fd}", "-screen", "0", f"{width}x{height}x24",
                                               "-nolisten", "tcp", "-noreset"], "a display number")
        env = own_environment()
        env["DISPLAY"] = ":" + number
        env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        return env

    def start_x(self):
        env = self.start_xvfb(SCREEN_W, SCREEN_H)
        env["QT_QPA_PLATFORM"] = "xcb"
        self.env = self.input_env = env
        if self.kind != "openbox":
            return
        self.spawn("openbox", ["openbox", "--sm-disable"], env=env)
        poll("openbox did not start managing the display",
             lambda: ("window id" in run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env, check=False),
                      self.log("openbox").strip() or "no _NET_SUPPORTING_WM_CHECK on the root window"))

    def start_weston(self):
        runtime = os.path.join(self.workdir, "runtime")
        os.mkdir(runtime, 0o700)
        socket = "numira-e2e"
        shell = "kiosk-shell.so" if self.kind in ("weston-kiosk", "weston-xwayland") else "desktop-shell.so"
        cmd = ["weston", f"--shell={shell}", "--use-pixman", "--no-config", f"--socket={socket}",
               f"--width={WESTON_W}", f"--height={WESTON_H}"]
        if self.xwayland:
            cmd.append("--xwayland")
        if self.headless:
            # No seat, no screen: what is on the output is read with weston's screenshooter, which
            # --debug offers to clients.
            cmd += ["--backend=headless-backend.so", "--debug"]
            env = own_environment()
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        else:
            cmd.append("--backend=x11-backend.so")
            env = self.start_xvfb(OUTER_W, OUTER_H)
            self.input_env = env
        env["XDG_RUNTIME_DIR"] = runtime
        self.spawn("weston", cmd, env=env)
        poll("weston did not open its socket",
             lambda: (os.path.exists(os.path.join(runtime, socket)), self.log("weston")[-2000:]))
        app = {k: v for k, v in env.items() if k != "DISPLAY"}
        if self.xwayland:
            # weston opens an X display of its own and starts XWayland on it when a client comes.
            def listening():
                m = re.search(r"xserver listening on display (:\d+)", self.log("weston"))
                return bool(m), m.group(1) if m else self.log("weston")[-2000:]

            app.update(DISPLAY=poll("weston opened no X display", listening), QT_QPA_PLATFORM="xcb")
        else:
            app.update(WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland")
        self.env = app

    def pointer_to(self, x, y):
        """The words (xdotool's, which mouse.py speaks) for putting the pointer at (x, y) of the screen."""
        if self.weston:
            # Coming in is an enter, not a motion: a step aside and back makes the motion that
            # hovering needs.
            x, y = int(x), int(y)
            return ["mousemove", *map(str, OUTSIDE_WESTON), "mousemove", str(x), str(y), "mousemove", str(x + 1),
                    str(y), "mousemove", str(x), str(y)]
        return ["mousemove", str(x), str(y)]

    def grab(self):
        """The whole screen as an 8-bit PPM picture."""
        if self.headless:
            return self.screenshot()
        cmd = ["import", "-window", "root", "-depth", "8", "ppm:-"]
        out = subprocess.run(cmd, env=self.input_env or self.env, capture_output=True, timeout=15)
        if out.returncode != 0:
            raise Failure(f"{cmd[0]} could not grab the screen: " + out.stderr.decode(errors="replace"))
        return out.stdout

    def screenshot(self):
        """weston's output as an 8-bit PPM picture, taken by weston-screenshooter. It writes a PNG
        into the folder it runs in."""
        folder = os.path.join(self.workdir, "screenshots")
        os.makedirs(folder, exist_ok=True)
        run(["weston-screenshooter"], dict(self.env, WAYLAND_DISPLAY="numira-e2e"), timeout=15, cwd=folder)
        pictures = os.listdir(folder)
        if len(pictures) != 1:
            raise Failure(f"weston-screenshooter left {pictures} instead of one picture")
        png = os.path.join(folder, pictures[0])
        try:
            out = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], capture_output=True, timeout=15)
        finally:
            os.remove(png)
        if out.returncode != 0:
            raise Failure("convert could not read weston's screenshot: " + out.stderr.decode(errors="replace"))
        return out.stdout

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        if self.launcher:
            self.launcher.close()
        for name, p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait(5)


class Wine:
    """Runs Windows programs on a Desktop in a Wine prefix of their own, made for this run. The
    prefix's wineserver is a child of the test, so everything of Wine goes down with it."""

    def __init__(self, desktop, dpi):
        self.desk = desktop
        self.dpi = dpi
        self.env = None

    def start(self):
        for tool in ("wine", "wineboot", "wineserver"):
            if not shutil.which(tool):
                raise Failure(f"{tool} is not installed (scripts/install-dependencies.sh installs it)")
        prefix = os.path.join(self.desk.workdir, "wineprefix")
        os.mkdir(prefix)
        # No Mono or Gecko: the program needs neither, and Wine would offer to download them. No
        # menu builder either: it would put what the prefix installs on the host's own desktop.
        self.env = dict(self.desk.env, WINEPREFIX=prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.desk.spawn("wineserver", ["wineserver", "--foreground", "--persistent"], env=self.env)
        self.run("wineboot", ["wineboot", "-i"])
        if self.dpi != 96:
            self.run("wine-reg", ["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                                  "/t", "REG_DWORD", "/d", str(self.dpi), "/f"])

    def run(self, name, cmd, timeout=180, check=True):
        """Runs a Wine tool to its end and gives its exit status. Its output goes to a file, name.log:
        the Wine services it starts keep any pipe open long after it is done."""
        with open(os.path.join(self.desk.workdir, name + ".log"), "wb") as log:
            try:
                done = subprocess.run(cmd, env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                                      stderr=subprocess.STDOUT, timeout=timeout, preexec_fn=die_with_parent)
            except subprocess.TimeoutExpired:
                raise Failure(f"{' '.join(cmd)} did not finish within {timeout} s:\n{self.desk.log(name)}") from None
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(cmd)} failed ({done.returncode}):\n{self.desk.log(name)}")
        return done.returncode

    def command(self, binary):
        return ["wine", binary]

    def close(self):
        if self.env is not None:
            try:
                subprocess.run(["wineserver", "-k"], env=self.env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
            except subprocess.TimeoutExpired:
                pass  # the server itself is stopped with the rest of the desktop


class Launcher:
    """Starts the program as it is, or under Wine."""

    def __init__(self, desktop, wine_dpi=None):
        self.wine = Wine(desktop, wine_dpi) if wine_dpi else None
        self.env = desktop.env

    def start(self):
        if self.wine:
            self.wine.start()
            self.env = self.wine.env

    def command(self, binary):
        return self.wine.command(binary) if self.wine else [binary]

    @property
    def scale(self):
        return self.wine.dpi / 96 if self.wine else 1.0

    @property
    def centring_slack(self):
        """How far (x, y) the frame the window manager draws may lie from the centre. Under Wine the
        program centres the frame Windows would draw, whose caption is taller than openbox's, and
        places it in whole 96-dpi pixels."""
        return (1 + int(self.scale), 8) if self.wine else (1, 1)

    def close(self):
        if self.wine:
            self.wine.close()


