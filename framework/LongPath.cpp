#include "LongPath.h"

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
    if (full.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}
