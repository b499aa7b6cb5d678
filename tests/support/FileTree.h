// Files and folders for the test and benchmark programs: paths of any length for the wide calls,
// whole files written and read, folders made and removed with everything below them (read-only
// files too), and the one existence check.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace qvtest {

// A text in the ANSI code page as UTF-16, as the narrow calls would take it.
std::wstring Widen(const std::string& text);
// The extended form ("\\?\", "\\?\UNC\") of the path, which the wide calls take at any length. That
// form skips the system's clean-up of the path, so the path is made full first.
std::wstring ExtendedPath(const std::string& path);
// The path for the wide calls: as it stands while the narrow calls could take it, extended beyond.
std::wstring WidePath(const std::string& path);

// True when the path names a file or a folder; paths of any length.
bool Exists(const std::string& path);
// Makes the folder, not the ones above it; true when it is there afterwards.
bool MakeFolder(const std::string& path);
// Writes the bytes as the whole file, replacing one of that name; true when all of them landed.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// The bytes of an open file from its current position to its end; the handle stays open.
std::string ReadAll(HANDLE file);
// The file's bytes, or nothing when it cannot be opened.
std::optional<std::string> ReadBytes(const std::string& path);
// Removes the folder with everything below it.
void RemoveTree(const std::string& folder);

} // namespace qvtest
