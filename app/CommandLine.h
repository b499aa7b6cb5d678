// How the command line selects the installer mode.
#pragma once

#include "framework/String.h"

// Sets mode to "x" when the command line ends in the uninstall switch "/x" (either case), and
// otherwise leaves it as it was. Only the last three bytes of the line are looked at.
void ParseUninstallSwitch(const char* commandLine, CString& mode);
