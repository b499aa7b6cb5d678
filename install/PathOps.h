// File operations on narrow paths. Paths of MAX_PATH characters or more, which the narrow system
// calls refuse, go to the wide calls in their extended form, so a deeply placed program still
// finds its payload and its log.
#pragma once

#include "framework/String.h"

HANDLE OpenPath(const CString& path, DWORD access, DWORD share, DWORD disposition, DWORD flags);
// Copies over an existing destination, as CopyFileA(from, to, FALSE).
BOOL CopyPath(const CString& from, const CString& to);
BOOL DeletePath(const CString& path);
// INVALID_FILE_ATTRIBUTES when the path names nothing that can be reached.
DWORD PathAttributes(const CString& path);
// Moves a file over another, replacing it in one step.
BOOL ReplacePath(const CString& from, const CString& to);
// The system's text for an error code, without its line end.
CString SystemErrorText(DWORD error);
