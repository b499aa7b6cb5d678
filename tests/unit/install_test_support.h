// Real folders and files for the install and uninstall tests: a unique folder under the temp
// folder, removed with everything in it at the end, and another process that keeps a file in use.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/FileSystem.h"
#include "tests/support/FileTree.h"

namespace qvtest {

// The items of a "|"-separated list in a table row; none for a null or empty list.
inline std::vector<std::string> Split(const char* list) {
    std::vector<std::string> items;
    if (!list || !*list)
        return items;
    std::string text(list);
    for (size_t start = 0;;) {
        size_t bar = text.find('|', start);
        items.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return items;
        start = bar + 1;
    }
}

inline std::wstring Wide(const std::string& path) { return ExtendedPath(path.c_str()); }

inline void MakeFolder(const std::string& path) { ::CreateDirectoryW(Wide(path).c_str(), nullptr); }

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

// The file's bytes, or nothing when it cannot be opened.
inline std::optional<std::string> ReadBytes(const std::string& path) {
    HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string bytes = ReadAll(file);
    ::CloseHandle(file);
    return bytes;
}


class TempFolder {
public:
    TempFolder() {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        static int counter = 0;
        m_path = std::string(temp) + "qv" + std::to_string(::GetCurrentProcessId()) + "-" +
                 std::to_string(::GetTickCount()) + "-" + std::to_string(++counter);
        MakeFolder(m_path);
    }
    ~TempFolder() { RemoveTree(Wide(m_path)); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

// A suspended copy of the test program that does nothing but own handles given to it, so that a
// file can be held by another process, as a program that uses it holds it. One per test program,
// ended (and its handles closed) when the program ends.
class HandleKeeper {
public:
    static HandleKeeper& Get() {
        static HandleKeeper keeper;
        return keeper;
    }
    HANDLE Process() const { return m_process.hProcess; }
    ~HandleKeeper() {
        if (m_process.hProcess) {
            ::TerminateProcess(m_process.hProcess, 0);
            ::WaitForSingleObject(m_process.hProcess, 10000);
            ::CloseHandle(m_process.hThread);
            ::CloseHandle(m_process.hProcess);
        }
    }
    HandleKeeper(const HandleKeeper&) = delete;
    HandleKeeper& operator=(const HandleKeeper&) = delete;

private:
    HandleKeeper() {
        char self[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string commandLine = "\"" + std::string(self) + "\" --gtest_list_tests";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!::CreateProcessA(self, &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                              &startup, &m_process))
            m_process = {};
    }

    PROCESS_INFORMATION m_process = {};
};

// Keeps a file open with no sharing in another process, as a program that uses it does: the file
// is opened here and the handle moved to the keeper process, so this process holds nothing.
class InUse {
public:
    explicit InUse(const std::string& path) {
        HANDLE keeper = HandleKeeper::Get().Process();
        HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (!keeper || file == INVALID_HANDLE_VALUE) {
            if (file != INVALID_HANDLE_VALUE)
                ::CloseHandle(file);
            return;
        }
        if (!::DuplicateHandle(::GetCurrentProcess(), file, keeper, &m_remote, 0, FALSE,
                               DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE))
            m_remote = nullptr;
    }
    ~InUse() { Release(); }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
    bool held() const { return m_remote != nullptr; }
    // Takes the handle back from the keeper process, closing it there, and closes it.
    void Release() {
        HANDLE local = nullptr;
        if (m_remote && ::DuplicateHandle(HandleKeeper::Get().Process(), m_remote, ::GetCurrentProcess(), &local, 0,
                                          FALSE, DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE))
            ::CloseHandle(local);
        m_remote = nullptr;
    }

private:
    HANDLE m_remote = nullptr;
};

// Every "%T" in the text replaced with the folder.
inline std::string Expand(std::string text, const std::string& folder) {
    for (size_t at = 0; (at = text.find("%T", at)) != std::string::npos; at += folder.size())
        text.replace(at, 2, folder);
    return text;
}

} // namespace qvtest
