#!/usr/bin/python3
"""Reads Nociception's accessible tree through at-spi and presses panel buttons with it.

Run with Debian's python3 and pyatspi, on the program's private session bus. Exits 0 when
every check holds, 1 with the reasons otherwise. Every wait has a deadline.
"""
import re
import sys
import time

import pyatspi
from gi.repository import GLib

SCREENS = {
    "Température cutanée": r"^\d+\u00a0°C$",
    "Puissance de chauffage": r"^\d+\u00a0W$",
    "Electroneurogramme": r"^\d+\u00a0potentiels? d'action par seconde$",
}
PANEL_BUTTONS = ["fibre nociceptive", "fibre somesthésique", "Démarrer", "Pause / Reprendre",
                 "Arrêter", "Étroite", "Normale", "Large", "Très large", "Courbe",
                 "Son (indisponible)", "Aide",
                 "Limites du modèle", "Quitter"]
failures = []
announced = []  # (screen name, description) of every description change, in order


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def pump(seconds):
    """Runs GLib's loop for a while, so that at-spi's events arrive."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(limit, what, test):
    end = time.monotonic() + limit
    error = None
    while True:
        try:
            value = test()
        except Exception as e:  # a node may go away while it is read
            error, value = e, None
        if value:
            return value
        if time.monotonic() > end:
            check(False, "timed out (%d s) waiting for %s%s" % (limit, what, " (%r)" % error if error else ""))
            return None
        pump(0.15)


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def dump(node, depth=0):
    """The tree as read, for a failure's report."""
    if node is None or depth > 12:
        return
    print("%s%s %r %r" % ("  " * depth, node.getRoleName(), node.name, node.description))
    for i in range(node.childCount):
        dump(node.getChildAtIndex(i), depth + 1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == "nociception":
            return app
    return None


def find(app, role, name):
    for node in walk(app):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def buttons(app):
    """The names of the panel's buttons found in the tree, in the panel's order."""
    names = {n.name for n in walk(app) if n.getRoleName() in ("push button", "radio button", "check box")}
    return [n for n in PANEL_BUTTONS if n in names]


def screens(app):
    found = {n.name: n for n in walk(app) if n.getRoleName() == "chart" and n.name in SCREENS}
    return found if len(found) == len(SCREENS) else None


def on_description(event):
    source = event.source
    # The forearm's slider shares the power screen's name: only the screens count.
    if source is not None and source.getRoleName() == "chart" and source.name in SCREENS:
        announced.append((source.name, source.description))


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = names.index("Press") if "Press" in names else 0
    print("press %r (actions %s)" % (button.name, names), flush=True)
    action.doAction(index)


def badge(app):
    for node in walk(app):
        if node.name.startswith("Enregistrement\u00a0: "):
            return node.name
    return None


def main():
    app = wait_for(30, "the program on the accessibility bus", application)
    if app is None:
        return 1
    pyatspi.Registry.registerEventListener(on_description, "object:property-change:accessible-description")

    # The tree: the panel's buttons by name, the three screens with their readings.
    found = wait_for(20, "the panel's buttons", lambda: buttons(app) == PANEL_BUTTONS)
    check(bool(found), "the panel's buttons are in the tree with their names: %s" % buttons(app))
    charts = wait_for(20, "the three screens", lambda: screens(app))
    if charts is None:
        dump(app)
        return 1
    wait_for(10, "the screens' readings", lambda: all(c.description for c in charts.values()))
    for name, pattern in SCREENS.items():
        description = charts[name].description
        check(re.match(pattern, description) is not None, "screen %s reads %r" % (name, description))
    check(charts["Température cutanée"].description == "20\u00a0°C", "the skin starts at the room's 20 °C")
    check(charts["Puissance de chauffage"].description == "0\u00a0W", "no heating at start")
    area = charts["Electroneurogramme"].parent
    check(area is not None and area.getRoleName() in ("panel", "filler", "client"),
          "the screens belong to the window's client area (%s)" % (area.getRoleName() if area else None))
    check(badge(app) == "Enregistrement\u00a0: arrêté", "the recording badge says stopped: %r" % badge(app))

    # A panel button pressed by the screen reader's action starts the recording.
    press(find(app, "push button", "Démarrer"))
    check(wait_for(10, "the badge saying running",
                   lambda: badge(app) == "Enregistrement\u00a0: en cours") is not None,
          "Démarrer pressed through at-spi starts the recording")
    radio = find(app, "radio button", "Large")
    press(radio)
    check(wait_for(10, "Large checked", lambda: radio.getState().contains(pyatspi.STATE_CHECKED)) is not None,
          "Large pressed through at-spi becomes the checked timebase")
    check(not find(app, "radio button", "Normale").getState().contains(pyatspi.STATE_CHECKED),
          "Normale is no longer checked")

    # The forearm's "+" button, five presses: the power screen reads 5 W and says so once.
    plus = find(app, "push button", "Augmenter la puissance d'un watt")
    check(plus is not None, "the forearm's + button is in the tree")
    for _ in range(5):
        press(plus)
    power = charts["Puissance de chauffage"]
    check(wait_for(10, "the power screen reading 5 W", lambda: power.description == "5\u00a0W") is not None,
          "the power screen reads 5 W after five presses: %r" % power.description)
    wait_for(10, "the 5 W announcement", lambda: ("Puissance de chauffage", "5\u00a0W") in announced)
    pump(1.0)
    print("announced: %s" % announced, flush=True)
    powers = [d for n, d in announced if n == "Puissance de chauffage"]
    check(len(powers) >= 1 and powers[-1] == "5\u00a0W", "the power change was announced: %s" % powers)
    for name in SCREENS:
        said = [d for n, d in announced if n == name]
        check(all(a != b for a, b in zip(said, said[1:])), "%s: no reading announced twice in a row: %s" % (name, said))
    check(all(d != "20\u00a0°C" for n, d in announced if n == "Température cutanée"),
          "the skin's unchanged 20 °C is never announced again")

    press(find(app, "push button", "Pause / Reprendre"))
    check(wait_for(10, "the badge saying paused",
                   lambda: badge(app) == "Enregistrement\u00a0: en pause") is not None,
          "Pause / Reprendre pressed through at-spi pauses")
    press(find(app, "push button", "Arrêter"))
    check(wait_for(10, "the badge saying stopped",
                   lambda: badge(app) == "Enregistrement\u00a0: arrêté") is not None,
          "Arrêter pressed through at-spi stops")
    pyatspi.Registry.deregisterEventListener(on_description, "object:property-change:accessible-description")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
