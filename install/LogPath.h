// Where install.log lives: beside the executable.
#pragma once

#include "framework/String.h"

// The folder part of a path: the text before its last backslash (searched with double-byte
// characters as units), or the whole path when it has none.
CString FolderOfPath(const CString& path);
// The executable's folder followed by "\install.log".
CString LogPathForExecutable(const CString& exePath);
