#!/usr/bin/python3
"""Qt's Italian texts for the browser: only those of what the program can show there.

Every pupil downloads the program whole, and most of Qt's texts belong to dialogs, formats and
modules the browser's Qt leaves out (file and print dialogs, the network, databases). This keeps
the contexts of what a pupil can meet: the boxes' context menu and its key names, the message
box and its buttons, the role boxes' list and its scroll bar, the layout direction, and what
assistive technology is told.
    testi-qt.py LCONVERT IN.qm OUT.qm
"""

import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

KEPT = {
    "QGuiApplication", "QApplication", "QWidget", "QDialog",  # the layout direction, windows
    "QLineEdit", "QWidgetTextControl", "QUnicodeControlCharacterMenu", "QShortcut",  # context menu
    "QMessageBox", "QDialogButtonBox", "QPlatformTheme", "QAbstractButton",  # the message box
    "QComboBox", "QScrollBar", "QMenu",  # the role boxes' list
}


def kept(context):
    return context in KEPT or context.startswith("QAccessible")


def main(lconvert, source, target):
    with tempfile.TemporaryDirectory() as work:
        texts = f"{work}/all.ts"
        subprocess.run([lconvert, "-i", source, "-o", texts], check=True)
        tree = ElementTree.parse(texts)
        root = tree.getroot()
        for context in list(root.findall("context")):
            if not kept(context.find("name").text):
                root.remove(context)
        tree.write(f"{work}/kept.ts", encoding="utf-8", xml_declaration=True)
        subprocess.run([lconvert, "-i", f"{work}/kept.ts", "-o", target], check=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
