// The extended ("\\?\") wide form of a narrow path, for the wide system calls that accept paths
// longer than the narrow calls' MAX_PATH limit.
#pragma once

#include <string>

#include "String.h"

inline bool IsLongPath(const char* path) { return path && std::char_traits<char>::length(path) >= MAX_PATH; }
std::wstring ExtendedPath(const CString& path);
