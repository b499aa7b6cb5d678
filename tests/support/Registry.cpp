/*
 * Registry helpers built on WriteValue, which creates a key path in the requested view and sets a
 * value when it is given a name. HostRegistry serialises tests across processes with a named mutex
 * and clears the Adobe keys in both views and the JASC key under the current user, both on
 * construction and on destruction. Add turns each Registration into the key and value its host
 * kind uses, and a null value creates the key without the value.
 */
#include "tests/support/Registry.h"

namespace qvtest {

LONG WriteValue(HKEY root, REGSAM view, const std::string& path, const char* name, DWORD type, const void* data,
                DWORD size) {
    HKEY key = nullptr;
    // KEY_WOW64_32KEY or KEY_WOW64_64KEY in view picks the registry view; zero leaves the
    // process's own view.
    LONG status = ::RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    // A null name creates only the key, while an empty name would set the key's default value.
    if (name)
        status = ::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    ::RegCloseKey(key);
    return status;
}

LONG WriteString(HKEY root, REGSAM view, const std::string& path, const char* name, const std::string& text,
                 DWORD type) {
    // The size counts the terminating zero, so "abc" is stored as 4 bytes.
    return WriteValue(root, view, path, name, type, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

LONG CreateKey(HKEY root, REGSAM view, const std::string& path) {
    return WriteValue(root, view, path, nullptr, 0, nullptr, 0);
}

bool KeyExists(HKEY root, REGSAM view, const std::string& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

// RegDeleteTreeA with a null subkey removes everything below the key; the emptied key is then
// deleted by name in the same view.
void DeleteTree(HKEY root, REGSAM view, const std::string& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS | view, &key) != ERROR_SUCCESS)
        return;
    ::RegDeleteTreeA(key, nullptr);
    ::RegCloseKey(key);
    ::RegDeleteKeyExA(root, path.c_str(), view, 0);
}

// The key is closed right away, so the returned value is only a number to compare, not a handle to
// use.
HKEY NextKeyHandle() {
    HKEY key = nullptr;
    ::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key);
    ::RegCloseKey(key);
    return key;
}

std::vector<Registration> WorkedExampleHosts() {
    return {
        {Host::Photoshop32, "11.0", "C:\\Shared\\Plug-ins"},
        {Host::Photoshop32, "12.0", "D:\\PS12\\Plug-ins"},
        {Host::Elements32, "9.0", ""},
        {Host::JascDir, "Editor 9", "C:\\Shared\\Plug-ins"},
        {Host::JascDirectory1, "Editor 9", "E:\\Filters"},
        {Host::Photoshop64, "12.0", "C:\\Program Files\\Adobe\\PS12\\Plug-ins"},
    };
}

namespace {

void ClearHosts() {
    // Both views are cleared, because each view holds its own copy of Software\Adobe.
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY})
        DeleteTree(HKEY_LOCAL_MACHINE, view, "Software\\Adobe");
    DeleteTree(HKEY_CURRENT_USER, 0, "Software\\JASC");
}

} // namespace

HostRegistry::HostRegistry() {
    // The fixed name makes every test process share the mutex. The constructor goes on after the
    // two-minute wait even if it times out, and a mutex left by a process that ended without
    // releasing it is also acquired.
    m_mutex = ::CreateMutexA(nullptr, FALSE, "QuorvaneTest.HostRegistry");
    if (m_mutex)
        ::WaitForSingleObject(m_mutex, 120000);
    ClearHosts();
}

HostRegistry::~HostRegistry() {
    ClearHosts();
    // The mutex is released only after the keys are cleared, so the next owner starts from empty
    // locations.
    if (m_mutex) {
        ::ReleaseMutex(m_mutex);
        ::CloseHandle(m_mutex);
    }
}

LONG HostRegistry::Add(const Registration& r) {
    // A null value becomes empty text and a null name, so WriteString creates only the key.
    std::string value = r.value ? r.value : "";
    // The Adobe hosts store the folder as the PluginPath key's default value, the empty name.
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
    // Only the version key is made, with no PluginPath below it.
    case Host::VersionOnly32:
        return CreateKey(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "Software\\Adobe\\Photoshop\\" + r.product);
    }
    // Reached only for a host value outside the enumeration.
    return ERROR_INVALID_PARAMETER;
}

// Earlier registrations stay in place after a failure, until the destructor clears them.
LONG HostRegistry::AddAll(const std::vector<Registration>& registrations) {
    for (const Registration& r : registrations) {
        LONG status = Add(r);
        if (status != ERROR_SUCCESS)
            return status;
    }
    return ERROR_SUCCESS;
}

} // namespace qvtest
