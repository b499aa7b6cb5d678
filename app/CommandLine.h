// How the command line selects the installer mode.
#pragma once

#include "framework/String.h"

// Sets mode to "x" when the command line ends in the uninstall switch "/x" (either case), and
// otherwise leaves it as it was. Only the last three bytes of the line are looked at.
void ParseUninstallSwitch(const char* commandLine, CString& mode);

// What an unattended command line asks for.
struct UnattendedArguments {
    // "/quiet" (any letter case) stands as an argument of its own after the program path.
    bool quiet = false;
    // With quiet: the line holds something else than the accepted forms, so nothing may be done.
    bool refused = false;
    // With quiet: the uninstall switch stands where ParseUninstallSwitch sees it.
    bool uninstall = false;
    // The values of /folder32= and /folder64= (any letter case), in their order, quotes removed.
    CStringArray folders32;
    CStringArray folders64;
};

// Reads the arguments after the program path (quoted, or up to the first blank), split at blanks,
// tabs and line ends outside double quotes, the quotes removed. With "/quiet" among them, every
// other argument must be "/x", "/folder32=VALUE" or "/folder64=VALUE" with a value, and "/x" must
// be the last argument, once, and exactly when ParseUninstallSwitch reads the line as uninstall;
// an uninstall takes no folders. Anything else is refused, so that no line is read two ways.
UnattendedArguments ReadUnattendedArguments(const char* commandLine);
