// Registry fixtures for the test programs, written through the registry API in a chosen view of
// Wine's real registry: keys and values, and the hosts that the scans of the program read.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qvtest {

// Creates the key (and the keys above it) in the view; with a name, stores the value there.
LONG WriteValue(HKEY root, REGSAM view, const std::string& path, const char* name, DWORD type, const void* data,
                DWORD size);
// A text value stored with its terminating zero, as the registry tools store it.
LONG WriteString(HKEY root, REGSAM view, const std::string& path, const char* name, const std::string& text,
                 DWORD type = REG_SZ);
LONG CreateKey(HKEY root, REGSAM view, const std::string& path);
bool KeyExists(HKEY root, REGSAM view, const std::string& path);
// Removes the key with everything below it; a missing key is fine.
void DeleteTree(HKEY root, REGSAM view, const std::string& path);
// The handle value the next open gets: Wine hands out the lowest free slot, so a key left open
// in between shows up as a different value.
HKEY NextKeyHandle();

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
std::vector<Registration> WorkedExampleHosts();

// The fixed locations that the scans read, emptied before and after use and owned by one test at
// a time across the test processes of a run (unit and end-to-end tests share the 64-bit prefix).
class HostRegistry {
public:
    HostRegistry();
    ~HostRegistry();
    HostRegistry(const HostRegistry&) = delete;
    HostRegistry& operator=(const HostRegistry&) = delete;

    LONG Add(const Registration& r);
    // Adds every registration; the first failure's status, or ERROR_SUCCESS.
    LONG AddAll(const std::vector<Registration>& registrations);

private:
    HANDLE m_mutex = nullptr;
};

} // namespace qvtest
