/*
 * Enumerates a folder with the narrow find calls, or with the wide ones for long patterns,
 * converting each wide result to the narrow record. Each call fetches one entry ahead, so an entry
 * must be made current by FindNextFile before it is read.
 */
#include "framework/FileFind.h"

#include <cstring>

#include "framework/FileSystem.h"

namespace {

void Narrow(const WIN32_FIND_DATAW& wide, WIN32_FIND_DATAA& data) {
    data = WIN32_FIND_DATAA();
    data.dwFileAttributes = wide.dwFileAttributes;
    data.ftCreationTime = wide.ftCreationTime;
    data.ftLastAccessTime = wide.ftLastAccessTime;
    data.ftLastWriteTime = wide.ftLastWriteTime;
    data.nFileSizeHigh = wide.nFileSizeHigh;
    data.nFileSizeLow = wide.nFileSizeLow;
    ::WideCharToMultiByte(CP_ACP, 0, wide.cFileName, -1, data.cFileName, sizeof data.cFileName, nullptr, nullptr);
    data.cFileName[sizeof data.cFileName - 1] = 0;
}

} // namespace

BOOL CFileFind::FindFile(const char* pattern, DWORD) {
    Close();
    CString path(pattern ? pattern : "*.*");
    int slash = path.ReverseFind('\\');
    // The root is what comes before the last backslash, or "." for a bare pattern; GetFilePath
    // prefixes entries with it.
    m_root = slash >= 0 ? path.Left(slash) : CString(".");
    m_wide = IsLongPath(path);
    if (!m_wide) {
        m_find.Reset(::FindFirstFileA(path, &m_next));
    } else {
        WIN32_FIND_DATAW wide;
        m_find.Reset(::FindFirstFileW(ExtendedPath(path).c_str(), &wide));
        if (m_find.IsValid())
            Narrow(wide, m_next);
    }
    return m_find.IsValid();
}

BOOL CFileFind::FindNextFile() {
    if (!m_find.IsValid())
        return FALSE;
    m_current = m_next;
    if (!m_wide)
        return ::FindNextFileA(m_find.Get(), &m_next);
    WIN32_FIND_DATAW wide;
    if (!::FindNextFileW(m_find.Get(), &wide))
        return FALSE;
    Narrow(wide, m_next);
    return TRUE;
}

BOOL CFileFind::IsDots() const {
    return IsDirectory() && (std::strcmp(m_current.cFileName, ".") == 0 || std::strcmp(m_current.cFileName, "..") == 0);
}
