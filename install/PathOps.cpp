/*
 * Routes each file operation to the narrow system call when every path it takes is short, and
 * otherwise to the wide call on the path's extended form from ExtendedPath. Copies and moves both
 * overwrite an existing destination. SystemErrorText turns an error code into the system's
 * message, or a numbered fallback.
 */
#include "install/PathOps.h"

#include "framework/LongPath.h"

namespace {

bool IsLong(const CString& path) { return IsLongPath(path); }

} // namespace

HANDLE OpenPath(const CString& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    if (!IsLong(path))
        return ::CreateFileA(path, access, share, nullptr, disposition, flags, nullptr);
    return ::CreateFileW(ExtendedPath(path).c_str(), access, share, nullptr, disposition, flags, nullptr);
}

BOOL CopyPath(const CString& from, const CString& to) {
    // Both paths must be short for the narrow call; one long path sends both through the wide
    // form.
    if (!IsLong(from) && !IsLong(to))
        return ::CopyFileA(from, to, FALSE);
    return ::CopyFileW(ExtendedPath(from).c_str(), ExtendedPath(to).c_str(), FALSE);
}

BOOL DeletePath(const CString& path) {
    if (!IsLong(path))
        return ::DeleteFileA(path);
    return ::DeleteFileW(ExtendedPath(path).c_str());
}

DWORD PathAttributes(const CString& path) {
    if (!IsLong(path))
        return ::GetFileAttributesA(path);
    return ::GetFileAttributesW(ExtendedPath(path).c_str());
}

BOOL ReplacePath(const CString& from, const CString& to) {
    // Write-through makes the move return only once it is done on the disk, so the replaced file
    // survives a crash.
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (!IsLong(from) && !IsLong(to))
        return ::MoveFileExA(from, to, flags);
    return ::MoveFileExW(ExtendedPath(from).c_str(), ExtendedPath(to).c_str(), flags);
}

CString SystemErrorText(DWORD error) {
    char* text = nullptr;
    DWORD length = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                        FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    CString result;
    if (length > 0 && text)
        result = CString(text, static_cast<int>(length));
    if (text)
        ::LocalFree(text);
    // Trimming strips the line end the system's text carries; when the system has no text for the
    // code, the fallback names the code in decimal.
    result.TrimRight();
    if (result.IsEmpty())
        result.Format("Error %lu.", error);
    return result;
}
