// File-system calls on narrow paths. Paths of MAX_PATH characters or more, which the narrow system
// calls refuse, go to the wide calls in their extended ("\\?\") form, so a deeply placed program
// still finds its payload and its log.
#pragma once

#include <string>

#include "framework/String.h"

inline bool IsLongPath(const char* path) { return path && std::char_traits<char>::length(path) >= MAX_PATH; }
// The extended wide form of a narrow path, made full first.
std::wstring ExtendedPath(const CString& path);

HANDLE OpenPath(const CString& path, DWORD access, DWORD share, DWORD disposition, DWORD flags);
// The error of a file that is a link (symbolic link, junction) or has other names (hard links):
// one of the codes that the system leaves to programs.
const DWORD kErrorLinkedFile = 0x20000001;
// Opens a file with no sharing, never through a link: a file that is a link, has other names, or
// that the system finds at another path than the one given is closed again and refused with
// kErrorLinkedFile, so that nobody can send our writes, or our reads, to another file.
HANDLE OpenPlainFile(const CString& path, DWORD access, DWORD disposition, DWORD flags);
// Copies over an existing destination, as CopyFileA(from, to, FALSE).
BOOL CopyPath(const CString& from, const CString& to);
BOOL DeletePath(const CString& path);
// INVALID_FILE_ATTRIBUTES when the path names nothing that can be reached.
DWORD PathAttributes(const CString& path);
// Moves a file over another, replacing it in one step.
BOOL ReplacePath(const CString& from, const CString& to);
// The extended wide form of a path with every short (8.3) name spelt out; as given when the path
// does not exist.
std::wstring LongNamePath(const std::wstring& extendedPath);
// The system's text for an error code, without its line end; ours for kErrorLinkedFile.
CString SystemErrorText(DWORD error);
