/*
 * Path helpers over the wide Win32 file calls. Narrow paths are widened through the ANSI code page
 * and, where needed, made full and extended so that length limits don't apply. Writing, reading
 * and making folders always go through ExtendedPath, while Exists uses WidePath, which extends
 * only paths of MAX_PATH characters or more. RemoveTree deletes depth first and clears attributes
 * so that read-only entries can go too.
 */
#include "tests/support/FileTree.h"

namespace qvtest {

namespace {

// Deletes files and recurses into subfolders, then removes the folder once it is empty; failures
// are ignored, so an entry that cannot go only leaves its folder behind.
void RemoveTreeW(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            // The entries for the folder itself and its parent would make the walk recurse without
            // end.
            if (name == L"." || name == L"..")
                continue;
            // Attributes are reset before deleting, because DeleteFileW and RemoveDirectoryW
            // refuse read-only entries; the directory test below uses the attributes found before
            // the reset.
            std::wstring child = folder + L"\\" + name;
            ::SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTreeW(child);
            else
                ::DeleteFileW(child.c_str());
        } while (::FindNextFileW(find, &entry));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(folder.c_str());
}

} // namespace

std::wstring Widen(const std::string& text) {
    // Called without a buffer, this returns the count of UTF-16 units needed; it is zero for empty
    // text or on failure, which gives an empty string.
    int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    if (length > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::wstring ExtendedPath(const std::string& path) {
    const std::wstring wide = Widen(path);
    // With a zero-size buffer the call returns the length including the terminating zero; the
    // second call returns the length without it, so the resize drops that zero.
    DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return wide;
    std::wstring full(length, L'\0');
    full.resize(::GetFullPathNameW(wide.c_str(), length, &full[0], nullptr));
    // Paths already in extended or device form are kept as they are.
    if (full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0)
        return full;
    // A UNC path such as \\server\share loses its two leading backslashes and becomes
    // \\?\UNC\server\share.
    if (full.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Paths under MAX_PATH are only widened, so relative paths stay relative for the system to
// resolve.
std::wstring WidePath(const std::string& path) { return path.size() >= MAX_PATH ? ExtendedPath(path) : Widen(path); }

bool Exists(const std::string& path) { return ::GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool MakeFolder(const std::string& path) {
    return ::CreateDirectoryW(ExtendedPath(path).c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    // No sharing while writing, and CREATE_ALWAYS truncates an existing file.
    HANDLE file = ::CreateFileW(ExtendedPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok =
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    // The handle is closed even when the write failed, and a failed close also counts as failure.
    return ::CloseHandle(file) && ok;
}

std::string ReadAll(HANDLE file) {
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    // ReadFile reporting zero bytes means the end of the file; a failed read also ends the loop
    // and returns what was read so far.
    while (::ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    return bytes;
}

std::optional<std::string> ReadBytes(const std::string& path) {
    // Sharing read and write lets the file be read while another handle has it open for writing.
    HANDLE file = ::CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string bytes = ReadAll(file);
    ::CloseHandle(file);
    return bytes;
}

void RemoveTree(const std::string& folder) {
    // An empty path would name the root of the current drive.
    if (!folder.empty())
        RemoveTreeW(ExtendedPath(folder));
}

} // namespace qvtest
