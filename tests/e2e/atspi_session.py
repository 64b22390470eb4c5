"""What the screen-reader tests share: a private X server, the accessibility bus told that
assistive technology is listening, waiting on a tree that changes under a window being built,
finding a control by role and name, and the count of checks that ends with the runner's line.

Used by screenreader.py (the program on the desktop) and web/screenreader_firefox.py (the page
in Firefox), each run inside a session bus of its own (dbus-run-session).
"""

import subprocess
import time

import pyatspi

counts = {"passed": 0, "failed": 0}


def check(condition, what):
    counts["passed" if condition else "failed"] += 1
    if not condition:
        print(f"FAIL: {what}", flush=True)
    return condition


def summary():
    """The closing line, and the exit status it stands for."""
    print(f"{counts['passed']} passed, {counts['failed']} failed")
    return 1 if counts["failed"] else 0


def wait_for(find, timeout=10.0):
    """What `find` returns once it is something, or None after `timeout` seconds."""
    end = time.monotonic() + timeout
    while True:
        try:
            found = find()
        except Exception:  # the accessible tree changes under a window being built
            found = None
        if found or time.monotonic() > end:
            return found
        time.sleep(0.05)


def descendant(root, role, name):
    return pyatspi.findDescendant(
        root, lambda a: a is not None and a.getRole() == role and a.name == name)


def start_display(size="1280x800x24"):
    """A private X server; returns it and its display name."""
    # -noreset: without it the server resets whenever its last client leaves, and refuses
    # connections meanwhile.
    server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-noreset", "-screen", "0", size,
                               "-nolisten", "tcp"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    display = ":" + server.stdout.readline().decode().strip()
    wait_for(lambda: subprocess.run(["xdpyinfo", "-display", display],
                                    capture_output=True).returncode == 0)
    return server, display


def start_accessibility_bus(listening="IsEnabled"):
    """The accessibility bus, and what a screen reader does when it starts: tell the desktop,
    through the status property `listening`, that it is listening."""
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stderr=subprocess.DEVNULL)
    wait_for(lambda: subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
         "/org/a11y/bus", "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status",
         listening, "<true>"], capture_output=True).returncode == 0)
    return bus
