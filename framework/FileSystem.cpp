/*
 * Sends each file operation to the narrow system call, or, for paths of MAX_PATH characters or
 * more, to the wide call with the path in extended form. OpenPlainFile also checks what it opened.
 * It reads the handle's attributes and link count, then compares the path the system reached with
 * the given path expanded to long names, both in the same extended form.
 */
#include "framework/FileSystem.h"

#include "framework/System.h"

std::wstring ExtendedPath(const CString& path) {
    int size = ::MultiByteToWideChar(CP_ACP, 0, path, path.GetLength(), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    if (size > 0)
        ::MultiByteToWideChar(CP_ACP, 0, path, path.GetLength(), &wide[0], size);
    // The extended form skips the system's clean-up of the path, so the path is made full first.
    DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return wide;
    std::wstring full(length, L'\0');
    length = ::GetFullPathNameW(wide.c_str(), length, &full[0], nullptr);
    full.resize(length);
    if (full.compare(0, 4, L"\\\\?\\") == 0)
        return full;
    // Example: "\\server\share\f" becomes "\\?\UNC\server\share\f" and "C:\f" becomes "\\?\C:\f";
    // a path already extended is kept.
    if (full.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

namespace {

bool IsLong(const CString& path) { return IsLongPath(path); }

} // namespace

HANDLE OpenPath(const CString& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    if (!IsLong(path))
        return ::CreateFileA(path, access, share, nullptr, disposition, flags, nullptr);
    return ::CreateFileW(ExtendedPath(path).c_str(), access, share, nullptr, disposition, flags, nullptr);
}

namespace {

// The path the system reached through the handle, in the same form as ExtendedPath gives.
std::wstring ReachedPath(HANDLE file) {
    auto getFinalPath =
        SystemProc<DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD)>("kernel32", "GetFinalPathNameByHandleW");
    // When the call is unavailable or fails, the empty result makes OpenPlainFile skip the path
    // comparison.
    if (!getFinalPath)
        return std::wstring();
    DWORD length = getFinalPath(file, nullptr, 0, 0);
    if (length == 0)
        return std::wstring();
    std::wstring path(length, L'\0');
    length = getFinalPath(file, &path[0], length, 0);
    // A result not below the buffer size is the size needed, not a path, so it gives the empty
    // string.
    path.resize(length < path.size() ? length : 0);
    return path;
}

// Both copies are upper-cased in place, which makes the comparison case-insensitive; an empty side
// never matches.
bool SamePath(std::wstring a, std::wstring b) {
    if (a.empty() || b.empty())
        return false;
    ::CharUpperBuffW(&a[0], static_cast<DWORD>(a.size()));
    ::CharUpperBuffW(&b[0], static_cast<DWORD>(b.size()));
    return a == b;
}

} // namespace

std::wstring LongNamePath(const std::wstring& path) {
    DWORD length = ::GetLongPathNameW(path.c_str(), nullptr, 0);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    length = ::GetLongPathNameW(path.c_str(), &full[0], length);
    full.resize(length < full.size() ? length : 0);
    // The input is returned unchanged when the lookup fails, as it does for a path that does not
    // exist.
    return full.empty() ? path : full;
}

HANDLE OpenPlainFile(const CString& path, DWORD access, DWORD disposition, DWORD flags) {
    HANDLE file = ::CreateFileW(ExtendedPath(path).c_str(), access, 0, nullptr, disposition,
                                flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return file;
    BY_HANDLE_FILE_INFORMATION info = {};
    bool plain = ::GetFileInformationByHandle(file, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                 !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && info.nNumberOfLinks == 1;
    // A link in one of the folders on the way shows only in where the handle ended up.
    std::wstring reached = ReachedPath(file);
    if (plain && !reached.empty())
        plain = SamePath(reached, LongNamePath(ExtendedPath(path)));
    if (plain)
        return file;
    ::CloseHandle(file);
    ::SetLastError(kErrorLinkedFile);
    return INVALID_HANDLE_VALUE;
}

BOOL CopyPath(const CString& from, const CString& to) {
    // The narrow call serves only when both paths are short.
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
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move is on disk.
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (!IsLong(from) && !IsLong(to))
        return ::MoveFileExA(from, to, flags);
    return ::MoveFileExW(ExtendedPath(from).c_str(), ExtendedPath(to).c_str(), flags);
}

CString SystemErrorText(DWORD error) {
    if (error == kErrorLinkedFile)
        return "It is a link to another file, or has other names, so it was left alone.";
    char* text = nullptr;
    DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    CString result;
    if (length > 0 && text)
        result = CString(text, static_cast<int>(length));
    if (text)
        ::LocalFree(text);
    // TrimRight drops the line end of the system text; a code with no text becomes "Error "
    // followed by its number.
    result.TrimRight();
    if (result.IsEmpty())
        result.Format("Error %lu.", error);
    return result;
}
