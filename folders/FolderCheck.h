// The folder chooser's path test: the form of a path, the names of its levels, and the creation
// of missing levels. No window and no message; plain strings in, a code out.
#pragma once

// Results of the path test.
enum FolderCheckResult {
    kFolderAcceptable = 0,   // exists, or was created
    kFolderDeclined = -1,    // missing and the user declined to create it (chooser only)
    kFolderInvalid = 1,      // malformed
    kFolderNotCreatable = 2, // a level is missing after the attempt to create it
};

// False for a null or empty name, a name that begins or ends with a tab, a space or a dot, a
// name holding any of  " * / : < > ? \ |  (double-byte characters are stepped over as units), and
// a device name such as NUL or COM1.
bool IsValidFolderName(const char* name);

// Tests the path's form and each level's name from the fourth character on; unless checkOnly,
// also creates the missing levels, outermost first. A path that does not fit the chooser's
// 260-byte buffer is invalid.
int CheckOrCreateFolder(const char* path, bool checkOnly);

// The existence test: true for an existing folder and for an existing file.
bool FolderPathExists(const char* path);
