// Registry fixtures for the key and discovery tests, written through the registry API in a chosen
// view of Wine's real registry, and a drive letter mapped for the duration of a test.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/String.h"
#include "tests/support/FileTree.h"

namespace qvtest {

// Creates the key (and the keys above it) in the view; with a name, stores the value there.
inline LONG WriteValue(HKEY root, REGSAM view, const std::string& path, const char* name, DWORD type,
                       const void* data, DWORD size) {
    HKEY key = nullptr;
    LONG status = ::RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key,
                                    nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    if (name)
        status = ::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    ::RegCloseKey(key);
    return status;
}

// A text value stored with its terminating zero, as the registry tools store it.
inline LONG WriteString(HKEY root, REGSAM view, const std::string& path, const char* name, const std::string& text,
                        DWORD type = REG_SZ) {
    return WriteValue(root, view, path, name, type, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

inline LONG CreateKey(HKEY root, REGSAM view, const std::string& path) {
    return WriteValue(root, view, path, nullptr, 0, nullptr, 0);
}

// Removes the key with everything below it; a missing key is fine.
inline void DeleteTree(HKEY root, REGSAM view, const std::string& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS | view, &key) != ERROR_SUCCESS)
        return;
    ::RegDeleteTreeA(key, nullptr);
    ::RegCloseKey(key);
    ::RegDeleteKeyExA(root, path.c_str(), view, 0);
}

// The handle value the next open gets: Wine hands out the lowest free slot, so a key left open
// in between shows up as a different value.
inline HKEY NextKeyHandle() {
    HKEY key = nullptr;
    ::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key);
    ::RegCloseKey(key);
    return key;
}

inline std::vector<std::string> Items(const CStringArray& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.GetSize(); ++i)
        items.push_back(list[i].str());
    return items;
}

inline CStringArray ListOf(const std::vector<std::string>& items) {
    CStringArray list;
    for (const std::string& item : items)
        list.Add(item);
    return list;
}


// Waits up to five seconds for a path to appear or to vanish.
inline bool WaitUntilExists(const std::string& path, bool wanted) {
    for (int i = 0; i < 100; ++i) {
        if (Exists(path) == wanted)
            return true;
        ::Sleep(50);
    }
    return false;
}

// Wine's own view of a Windows path as a Unix path; empty outside Wine.
inline std::string UnixPathOf(const std::string& windowsPath) {
    using ToUnix = char*(CDECL*)(const WCHAR*);
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    if (!toUnix)
        return std::string();
    std::wstring wide(windowsPath.size() + 1, L'\0');
    int length = ::MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    if (length <= 0)
        return std::string();
    char* unixPath = toUnix(wide.c_str());
    if (!unixPath)
        return std::string();
    std::string result = unixPath;
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return result;
}

// Wine starts a Unix program named by its Z: path, but hands back no process to wait for.
inline bool StartUnixProgram(const char* program, std::string commandLine) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return false;
    if (process.hProcess)
        ::CloseHandle(process.hProcess);
    if (process.hThread)
        ::CloseHandle(process.hThread);
    return true;
}

// Maps a drive letter to a folder for the life of the object. Wine resolves drive letters through
// the symbolic links in the prefix's dosdevices folder (DefineDosDevice has no effect on file
// access there), so the link is made with the Unix ln.
class DriveMapping {
public:
    DriveMapping(char letter, const std::string& folder) {
        std::string cDrive = UnixPathOf("C:\\");
        const std::string tail = "/c:/";
        if (cDrive.size() < tail.size() || cDrive.compare(cDrive.size() - tail.size(), tail.size(), tail) != 0)
            return;
        m_root = std::string(1, letter) + ":\\";
        if (Exists(m_root))
            return; // never replace a drive the prefix already has
        char lower = static_cast<char>(letter | 0x20);
        m_link = cDrive.substr(0, cDrive.size() - tail.size() + 1) + lower + ":";
        std::string target = UnixPathOf(folder);
        if (target.empty() || !StartUnixProgram("Z:\\bin\\ln", "ln -s \"" + target + "\" \"" + m_link + "\""))
            return;
        m_ok = WaitUntilExists(m_root, true);
    }
    DriveMapping(const DriveMapping&) = delete;
    DriveMapping& operator=(const DriveMapping&) = delete;
    ~DriveMapping() {
        if (m_ok && StartUnixProgram("Z:\\bin\\rm", "rm -f \"" + m_link + "\""))
            WaitUntilExists(m_root, false);
    }
    bool IsMapped() const { return m_ok; }

private:
    std::string m_root;
    std::string m_link;
    bool m_ok = false;
};

enum class Host { Photoshop32, Photoshop64, Elements32, Elements64, JascDir, JascDirectory1, VersionOnly32 };

struct Registration {
    Host host;
    std::string product; // the subkey name of the version or product
    const char* value;   // null: the key without the value
};

// The hosts of the worked example: two Photoshop versions, an Elements version without a folder and
// a JASC editor with both entries in the 32-bit view, one Photoshop in the 64-bit view. The scans
// give C:\Shared\Plug-ins, D:\PS12\Plug-ins, E:\Filters (when it exists) and
// C:\Program Files\Adobe\PS12\Plug-ins.
inline std::vector<Registration> WorkedExampleHosts() {
    return {
        {Host::Photoshop32, "11.0", "C:\\Shared\\Plug-ins"},
        {Host::Photoshop32, "12.0", "D:\\PS12\\Plug-ins"},
        {Host::Elements32, "9.0", ""},
        {Host::JascDir, "Editor 9", "C:\\Shared\\Plug-ins"},
        {Host::JascDirectory1, "Editor 9", "E:\\Filters"},
        {Host::Photoshop64, "12.0", "C:\\Program Files\\Adobe\\PS12\\Plug-ins"},
    };
}

// The fixed locations that the scans read, emptied before and after use and owned by one test at
// a time across the test processes of a run (unit and end-to-end tests share the 64-bit prefix).
class HostRegistry {
public:
    HostRegistry() {
        m_mutex = ::CreateMutexA(nullptr, FALSE, "QuorvaneTest.HostRegistry");
        if (m_mutex)
            ::WaitForSingleObject(m_mutex, 120000);
        Clear();
    }
    HostRegistry(const HostRegistry&) = delete;
    HostRegistry& operator=(const HostRegistry&) = delete;
    ~HostRegistry() {
        Clear();
        if (m_mutex) {
            ::ReleaseMutex(m_mutex);
            ::CloseHandle(m_mutex);
        }
    }

    LONG Add(const Registration& r) {
        std::string value = r.value ? r.value : "";
        const char* name = r.value ? "" : nullptr;
        switch (r.host) {
        case Host::Photoshop32:
        case Host::Photoshop64:
            return WriteString(HKEY_LOCAL_MACHINE, r.host == Host::Photoshop32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY,
                               "Software\\Adobe\\Photoshop\\" + r.product + "\\PluginPath", name, value);
        case Host::Elements32:
        case Host::Elements64:
            return WriteString(HKEY_LOCAL_MACHINE, r.host == Host::Elements32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY,
                               "Software\\Adobe\\Photoshop Elements\\" + r.product + "\\PluginPath", name, value);
        case Host::JascDir:
            return WriteString(HKEY_CURRENT_USER, 0, "Software\\JASC\\" + r.product + "\\FileLocations\\PlugIns\\0",
                               r.value ? "Dir" : nullptr, value);
        case Host::JascDirectory1:
            return WriteString(HKEY_CURRENT_USER, 0, "Software\\JASC\\" + r.product + "\\ImageProcessingFilter",
                               r.value ? "Directory1" : nullptr, value);
        case Host::VersionOnly32:
            return CreateKey(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "Software\\Adobe\\Photoshop\\" + r.product);
        }
        return ERROR_INVALID_PARAMETER;
    }

    // Adds every registration; the first failure's status, or ERROR_SUCCESS.
    LONG AddAll(const std::vector<Registration>& registrations) {
        for (const Registration& r : registrations) {
            LONG status = Add(r);
            if (status != ERROR_SUCCESS)
                return status;
        }
        return ERROR_SUCCESS;
    }

private:
    static void Clear() {
        for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY})
            DeleteTree(HKEY_LOCAL_MACHINE, view, "Software\\Adobe");
        DeleteTree(HKEY_CURRENT_USER, 0, "Software\\JASC");
    }

    HANDLE m_mutex = nullptr;
};

} // namespace qvtest
