#include "app/CommandLine.h"

void ParseUninstallSwitch(const char* commandLine, CString& mode) {
    CString line(commandLine);
    CString tail = line.Right(3);
    tail.MakeLower();
    // The bare, unquoted program path ends in "exe" and carries no switch.
    if (tail == "exe")
        return;
    tail.TrimLeft();
    tail.TrimRight();
    tail.TrimLeft('"');
    tail.TrimRight('"');
    if (tail == "/x")
        mode = "x";
}
