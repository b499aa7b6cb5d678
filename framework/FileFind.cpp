#include "FileFind.h"

#include <cstring>

BOOL CFileFind::FindFile(const char* pattern, DWORD) {
    Close();
    CString path(pattern ? pattern : "*.*");
    int slash = path.ReverseFind('\\');
    m_root = slash >= 0 ? path.Left(slash) : CString(".");
    m_find.Reset(::FindFirstFileA(path, &m_next));
    return m_find.IsValid();
}

BOOL CFileFind::FindNextFile() {
    if (!m_find.IsValid())
        return FALSE;
    m_current = m_next;
    return ::FindNextFileA(m_find.Get(), &m_next);
}

BOOL CFileFind::IsDots() const {
    return IsDirectory() && (std::strcmp(m_current.cFileName, ".") == 0 || std::strcmp(m_current.cFileName, "..") == 0);
}
