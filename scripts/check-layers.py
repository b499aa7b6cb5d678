#!/usr/bin/env python3
"""Checks the #include lines of the program against its layers, the one table of them:

    framework  <-  discovery, install, folders  <-  ui  <-  app

A folder may include its own headers and those of the layers below it, never one above or beside
it. Inside framework/ only the application object (App, WinMain) may include framework/App.h. The
engines discovery/ and install/ show no window: no dialog or window class, no message box.
Prints each offence and exits 1 when there is one."""
import pathlib
import re
import sys

ALLOWED = {
    "framework": {"framework"},
    "discovery": {"framework", "discovery"},
    "install": {"framework", "install"},
    "folders": {"framework", "folders", "res"},
    "ui": {"framework", "discovery", "install", "folders", "ui", "res"},
    "app": {"framework", "discovery", "install", "folders", "ui", "app", "res"},
}
WINDOW_FREE = {"discovery", "install"}
WINDOW_HEADERS = {"framework/Dialog.h", "framework/Wnd.h", "framework/App.h"}
APP_OBJECT = {"App.h", "App.cpp", "WinMain.cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
WINDOW_CALLS = re.compile(r"\b(AfxMessageBox|MessageBox[AW]?|CreateWindow(Ex)?[AW]?|DialogBox\w*)\s*\(")


def offences(root):
    for folder, allowed in ALLOWED.items():
        for path in sorted((root / folder).glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            where = f"{folder}/{path.name}"
            for number, line in enumerate(path.read_text(encoding="latin-1").splitlines(), 1):
                match = INCLUDE.match(line)
                if match:
                    target = match.group(1)
                    top = target.split("/", 1)[0] if "/" in target else None
                    if top is None:
                        yield f"{where}:{number}: include \"{target}\" by its folder, as folder/name.h"
                    elif top not in allowed:
                        yield f"{where}:{number}: {folder}/ may not include {target} ({top}/ is not below it)"
                    elif target == "framework/App.h" and folder == "framework" and path.name not in APP_OBJECT:
                        yield f"{where}:{number}: only the application object includes framework/App.h"
                    elif folder in WINDOW_FREE and target in WINDOW_HEADERS:
                        yield f"{where}:{number}: {folder}/ shows no window, so it does not include {target}"
                elif folder in WINDOW_FREE and WINDOW_CALLS.search(line.split("//", 1)[0]):
                    yield f"{where}:{number}: {folder}/ shows no window or message box"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    found = list(offences(root))
    for offence in found:
        print(offence)
    print(f"layers: {len(found)} offences")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
