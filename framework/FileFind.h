// Walks the entries of a folder that match a pattern.
#pragma once

#include "framework/Handle.h"
#include "framework/String.h"

class CFileFind {
public:
    CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts the search; true when at least one entry matches ("." and ".." included).
    BOOL FindFile(const char* pattern, DWORD unused = 0);
    // Makes the next entry current; true while yet another entry follows, so the entry made
    // current by the call that returns false is still to be processed.
    BOOL FindNextFile();
    // The searched folder, a backslash and the current entry's name.
    CString GetFilePath() const { return m_root + "\\" + GetFileName(); }
    CString GetFileName() const { return CString(m_current.cFileName); }
    BOOL IsDots() const;
    BOOL IsDirectory() const { return (m_current.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    void Close() { m_find.Close(); }

private:
    CFindHandle m_find;
    CString m_root;
    WIN32_FIND_DATAA m_current = {};
    WIN32_FIND_DATAA m_next = {};
    // Patterns too long for the narrow calls are searched with the wide ones.
    bool m_wide = false;
};
