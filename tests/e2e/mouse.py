#!/usr/bin/env python3
"""The learner's mouse on the X display named by $DISPLAY: xdotool's words for it, and after a
click the pointer moves on only once the click has reached the window.

Usage: mouse.py WORD... with mousemove X Y, click B, mousedown B, mouseup B, sleep SECONDS. It
returns once the last click has reached its window.

Why: openbox takes each press first (to focus the window) and holds back every event of the pointer
until it lets the press go on. Those held back then come out where the pointer is by then, not where
they were made. On a busy machine openbox let a press go late, after the move to the next cell, and
that click's release came out on the next cell: no click. So after a release the pointer is held
still until no one holds the pointer: neither the window manager, nor the window pressed (which
holds it from the press to the release).
"""

import ctypes
import ctypes.util
import os
import sys
import time


def library(name):
    path = ctypes.util.find_library(name)
    if not path:
        sys.exit(f"lib{name} is not installed (xdotool brings it)")
    return ctypes.CDLL(path)


# A window gone between finding it and holding the pointer on it is no failure: nothing to wait for.
ignore_error = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)

GRAB_SUCCESS = 0
FREE_TIMEOUT = 20.0  # for one click: a window manager stopped for good, not a slow one


def open_display():
    x11, xtst = library("X11"), library("Xtst")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    window = ctypes.c_ulong
    x11.XQueryPointer.argtypes = [ctypes.c_void_p, window, ctypes.POINTER(window), ctypes.POINTER(window)] + \
        [ctypes.POINTER(ctypes.c_int)] * 4 + [ctypes.POINTER(ctypes.c_uint)]
    x11.XGrabPointer.argtypes = [ctypes.c_void_p, window, ctypes.c_int, ctypes.c_uint, ctypes.c_int, ctypes.c_int,
                                 window, ctypes.c_ulong, ctypes.c_ulong]
    x11.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSetErrorHandler(ignore_error)
    xtst.XTestQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 4
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    name = os.environ.get("DISPLAY", "")
    display = x11.XOpenDisplay(name.encode())
    if not display:
        sys.exit(f"cannot open the X display {name!r}")
    ints = [ctypes.c_int() for _ in range(4)]
    if not xtst.XTestQueryExtension(display, *map(ctypes.byref, ints)):
        sys.exit(f"the X display {name!r} has no XTEST extension")
    return x11, xtst, display


def window_under_pointer(x11, display):
    """The innermost window the pointer is in: holding the pointer there tells the windows nothing."""
    window = x11.XDefaultRootWindow(display)
    while True:
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        ints = [ctypes.c_int() for _ in range(4)]
        mask = ctypes.c_uint()
        if not x11.XQueryPointer(display, window, root, child, *map(ctypes.byref, ints), ctypes.byref(mask)):
            return window
        if not child.value:
            return window
        window = child.value


def wait_until_free(x11, display):
    """Until the pointer is held by no one, so its events so far have reached the windows."""
    deadline = time.monotonic() + FREE_TIMEOUT
    while True:
        window = window_under_pointer(x11, display)
        # No events asked for, and held where the pointer already is: no window hears of it.
        if x11.XGrabPointer(display, window, 0, 0, 1, 1, 0, 0, 0) == GRAB_SUCCESS:
            x11.XUngrabPointer(display, 0)
            x11.XSync(display, 0)
            return
        if time.monotonic() > deadline:
            sys.exit(f"mouse.py: the pointer was still held by another program after {FREE_TIMEOUT:.0f} s")
        time.sleep(0.002)


def main(words):
    x11, xtst, display = open_display()
    current_screen = -1  # the screen the pointer is on
    released = False  # a release sent that may not have reached its window yet
    i = 0
    try:
        while i < len(words):
            word = words[i]
            if released and word == "mousemove":
                wait_until_free(x11, display)
                released = False
            if word == "mousemove":
                xtst.XTestFakeMotionEvent(display, current_screen, int(words[i + 1]), int(words[i + 2]), 0)
                i += 3
                continue
            if word in ("click", "mousedown", "mouseup"):
                button = int(words[i + 1])
                if word != "mouseup":
                    xtst.XTestFakeButtonEvent(display, button, 1, 0)
                if word != "mousedown":
                    xtst.XTestFakeButtonEvent(display, button, 0, 0)
                    released = True
            elif word == "sleep":
                x11.XSync(display, 0)
                time.sleep(float(words[i + 1]))
            else:
                sys.exit(f"mouse.py: unknown word {word!r}")
            i += 2
        if released:
            wait_until_free(x11, display)
        x11.XSync(display, 0)
    finally:
        x11.XCloseDisplay(display)


if __name__ == "__main__":
    main(sys.argv[1:])
