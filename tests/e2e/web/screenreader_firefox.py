#!/usr/bin/python3
"""The page in Firefox as a screen reader on Linux meets it: through AT-SPI, as Orca reads it.

Run inside a session bus of its own (dbus-run-session): it starts a private X server and the
accessibility bus, tells the desktop that assistive technology is on, serves the site on
127.0.0.1 and opens it in Firefox (Debian's firefox-esr, with a window on that display), then
drives the page only through AT-SPI (pyatspi).

Every visit is a pupil's first: a fresh profile, so the service worker installs while the
welcome box is up. On each, the welcome box's OK is pressed once, through its AT-SPI action,
and Form1 must follow; a press lost would leave a screen-reader user pressing again. The last
visit goes on to the verb window: entries named with their verdicts, typed into with real keys
(Firefox's AT-SPI text calls report success and change nothing), and its tree printed; then to
the end with the keyboard alone, where Tab leaves the page for Firefox's own toolbar and comes
round to the end notice's button (keys sent through WebDriver never reach the toolbar).
    dbus-run-session -- python3 screenreader_firefox.py SITE [VISITS]
"""

import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading

import pyatspi

# The helpers the desktop's screen-reader test uses too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from atspi_session import (check, descendant, start_accessibility_bus, start_display,  # noqa: E402
                           summary, wait_for)

SITE = sys.argv[1]
VISITS = int(sys.argv[2]) if len(sys.argv) > 2 else 20

WELCOME, MAIN, VERBS = "BENVENUTO", "Prova Esercizi Zerbalto", "Inserisci il Verbo al modo infinito"
# Firefox's own first-run pages, updates and reports off, and its accessibility on.
PREFERENCES = {
    "browser.aboutwelcome.enabled": False, "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore", "startup.homepage_welcome_url": "",
    "datareporting.policy.dataSubmissionEnabled": False, "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.enabled": False, "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False, "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False, "extensions.update.enabled": False,
    "browser.tabs.warnOnClose": False, "accessibility.force_disabled": 0,
}


def dialog(root, name):
    return descendant(root, pyatspi.ROLE_DIALOG, name) or descendant(root, pyatspi.ROLE_ALERT, name)


def press(accessible):
    """Its "press" action, once offered: Firefox gives a control's actions a moment after the
    control itself, and a screen reader presses only what it has been offered."""
    action = wait_for(lambda: (lambda a: a if a.nActions else None)(accessible.queryAction()), 5)
    names = [action.getName(i) for i in range(action.nActions)] if action else []
    check("press" in names, f"{accessible.name!r} offers press, not {names}")
    return "press" in names and action.doAction(names.index("press"))


def tree(accessible, depth=0):
    """The subtree as a screen reader reads it: role, name, description, states that matter."""
    states = accessible.getState()
    marks = [name for name, state in (("focused", pyatspi.STATE_FOCUSED),
                                      ("invalid", pyatspi.STATE_INVALID_ENTRY)) if states.contains(state)]
    line = f"{'  ' * depth}{accessible.getRoleName()} {accessible.name!r}"
    if accessible.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_PARAGRAPH):
        line += f" = {accessible.queryText().getText(0, -1)!r}"
    if accessible.description:
        line += f" ({accessible.description})"
    if marks:
        line += " [" + ", ".join(marks) + "]"
    lines = [line]
    for child in accessible:
        if child is not None:
            lines += tree(child, depth + 1)
    return lines


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *arguments):
        pass


def serve(folder):
    handler = functools.partial(SiteHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def firefox_application():
    return next((a for a in pyatspi.Registry.getDesktop(0)
                 if a is not None and "firefox" in (a.name or "").lower()), None)


def page_document(application):
    return descendant_by_role(application, pyatspi.ROLE_DOCUMENT_WEB)


def descendant_by_role(root, role):
    return pyatspi.findDescendant(root, lambda a: a is not None and a.getRole() == role)


class Visit:
    """Firefox with a profile of its own, open at the site: a pupil's first visit."""

    def __init__(self, url, scratch):
        self.profile = tempfile.mkdtemp(dir=scratch)
        with open(os.path.join(self.profile, "user.js"), "w") as user:
            for name, value in PREFERENCES.items():
                user.write(f'user_pref("{name}", {str(value).lower() if isinstance(value, bool) else repr(value).replace(chr(39), chr(34))});\n')
        self.process = subprocess.Popen(["firefox-esr", "--no-remote", "--profile", self.profile,
                                         "--width", "1280", "--height", "900", url],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def first_press(url, scratch):
    """One first visit: True when the one press of OK led to Form1; the visit, still open."""
    visit = Visit(url, scratch)
    document = wait_for(lambda: (lambda app: app and page_document(app))(firefox_application()), 60)
    if not check(document is not None, "Firefox's page is on the accessibility bus"):
        return None, visit
    ok = wait_for(lambda: (lambda box: box and descendant(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))(
        dialog(document, WELCOME)), 60)
    if not check(ok is not None, "the welcome box and its OK are found by name"):
        return None, visit
    press(ok)
    return wait_for(lambda: dialog(document, MAIN), 15) is not None, visit


def verb_road(document):
    main = dialog(document, MAIN)
    press(descendant(main, pyatspi.ROLE_PUSH_BUTTON, "Verbi all'infinito"))
    verbs = wait_for(lambda: dialog(document, VERBS))
    if not check(verbs is not None, "the verb window opens"):
        return
    names = ["Infinito di Cossi", "Infinito di Andassimo", "Infinito di Uscimmo", "Infinito di Andaste"]
    entries = [descendant(verbs, pyatspi.ROLE_ENTRY, name) for name in names]
    if not check(all(entries), f"entries named {names}"):
        return
    for entry, answer in zip(entries, ["cuocere", "andavamo", "uscire", "andrà"]):
        entry.queryComponent().grabFocus()
        wait_for(lambda: entry.getState().contains(pyatspi.STATE_FOCUSED), 5)
        subprocess.run(["xdotool", "type", "--delay", "30", answer], check=True)
        check(wait_for(lambda: entry.queryText().getText(0, -1) == answer, 5),
              f"{answer!r} typed into {entry.name!r}")
    press(descendant(verbs, pyatspi.ROLE_PUSH_BUTTON, "Verifica Risposte"))
    verdicts = ["testo verde", "testo rosso", "testo verde", "testo rosso"]
    check(wait_for(lambda: [e.description for e in entries] == verdicts, 10),
          f"the verdicts: {[e.description for e in entries]}")
    check([e.getState().contains(pyatspi.STATE_INVALID_ENTRY) for e in entries] ==
          [False, True, False, True], "the wrong answers are invalid entries")
    print("The verb window after Verifica Risposte, as AT-SPI gives it:")
    print("\n".join(tree(verbs)), flush=True)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def keyboard_round(application):
    """The end with the keyboard alone, real keys on Firefox's window: Escape closes the verb
    window, then Form1; the end notice's Ricomincia has the focus; Tab leaves the page for
    Firefox's own toolbar and comes round to Ricomincia again; Enter starts the program again."""
    for window in (VERBS, MAIN):
        key("Escape")
        check(wait_for(lambda: dialog(page_document(application), window) is None, 10), f"Escape closes {window!r}")
    again = lambda: (lambda b: b and b.getState().contains(pyatspi.STATE_FOCUSED))(
        descendant(page_document(application), pyatspi.ROLE_PUSH_BUTTON, "Ricomincia"))
    if not check(wait_for(again, 10), "the end notice's Ricomincia has the focus"):
        return
    left = back = False
    for presses in range(1, 41):
        key("Tab")
        if wait_for(again, 0.5):
            back = left
            if back:
                break
        else:
            left = True
    check(left, "Tab leaves Ricomincia for the browser's own places")
    if not check(back, "Tab comes round to Ricomincia again"):
        return
    print(f"Tab left the page and came back to Ricomincia in {presses} presses", flush=True)
    key("Return")
    check(wait_for(lambda: dialog(page_document(application), WELCOME), 30), "Enter on Ricomincia starts again")


def main():
    scratch = tempfile.mkdtemp()
    runtime = os.path.join(scratch, "runtime")
    os.mkdir(runtime, 0o700)
    os.environ.update(HOME=scratch, XDG_RUNTIME_DIR=runtime, GNOME_ACCESSIBILITY="1",
                      MOZ_CRASHREPORTER_DISABLE="1")
    display_server, display = start_display("1280x900x24")
    os.environ["DISPLAY"] = display
    bus = start_accessibility_bus("ScreenReaderEnabled")
    site = serve(SITE)
    url = f"http://127.0.0.1:{site.server_address[1]}/"
    lost = 0
    try:
        for number in range(1, VISITS + 1):
            followed, visit = first_press(url, scratch)
            try:
                if followed is False:
                    lost += 1
                print(f"visit {number}: " + {True: "Form1 followed the first press of OK",
                                             False: "the first press of OK was lost",
                                             None: "no welcome box to press"}[followed], flush=True)
                if number == VISITS and followed:
                    verb_road(page_document(firefox_application()))
                    keyboard_round(firefox_application())
            finally:
                visit.close()
        check(lost == 0, f"{lost} of {VISITS} first presses lost")
        print(f"{VISITS} first visits, each with a fresh profile: {lost} first presses of OK lost")
    finally:
        site.shutdown()
        bus.terminate()
        bus.wait(10)
        display_server.terminate()
        display_server.wait(10)
        shutil.rmtree(scratch, ignore_errors=True)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
