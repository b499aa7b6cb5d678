// Names the system keeps for itself inside file paths.
#pragma once

#include <cstddef>

// True for a name that opens a device instead of a file wherever it stands in a path: CON, PRN,
// AUX, NUL, COM1 to COM9 and LPT1 to LPT9, in any letter case, also with an extension ("NUL.txt")
// and with blanks before the extension.
bool IsReservedDeviceName(const char* name, size_t length);
