#include "discovery/HostDiscovery.h"

#include <io.h>

#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "discovery/RegKey.h"

namespace {

// Appends the unnamed value of each version's PluginPath key, one version after another; a
// missing top key adds nothing. One path buffer serves every version: with thousands of versions
// a fresh formatted string for each costs a visible share of the scan.
void ScanAdobeFamily(CSARegKey& key, CStringArray& names, const char* familyKey, CStringArray& folders) {
    names.RemoveAll();
    if (key.EnumSubkeyNames(HKEY_LOCAL_MACHINE, familyKey, names) != ERROR_SUCCESS)
        return;
    folders.Reserve(folders.GetSize() + names.GetSize());
    CString path;
    for (int i = 0; i < names.GetSize(); ++i) {
        path.Empty();
        path += familyKey;
        path += '\\';
        path += names[i];
        path += "\\PluginPath";
        if (key.OpenKey(HKEY_LOCAL_MACHINE, path) == ERROR_SUCCESS) {
            CString folder = key.ReadStringValue("");
            if (!folder.IsEmpty())
                folders.Add(std::move(folder));
        }
        key.CloseKey();
    }
}

// Each JASC product may name two folders: its "Dir" entry, taken as it is, then its
// "Directory1" entry, taken only when something of that path exists.
void ScanJasc(CSARegKey& key, CStringArray& names, CStringArray& folders) {
    names.RemoveAll();
    if (key.EnumSubkeyNames(HKEY_CURRENT_USER, "Software\\JASC", names) != ERROR_SUCCESS)
        return;
    for (int i = 0; i < names.GetSize(); ++i) {
        CString path;
        path.Format("Software\\JASC\\%s\\FileLocations\\PlugIns\\0", names[i].GetString());
        if (key.OpenKey(HKEY_CURRENT_USER, path) == ERROR_SUCCESS) {
            CString folder = key.ReadStringValue("Dir");
            key.CloseKey();
            if (!folder.IsEmpty())
                folders.Add(folder);
        }
        path.Format("Software\\JASC\\%s\\ImageProcessingFilter", names[i].GetString());
        if (key.OpenKey(HKEY_CURRENT_USER, path) == ERROR_SUCCESS) {
            CString folder = key.ReadStringValue("Directory1");
            if (!folder.IsEmpty() && _access(folder, 0) == 0)
                folders.Add(folder);
            key.CloseKey();
        }
    }
}

} // namespace

void ScanHostFolders32(CStringArray& folders) {
    folders.RemoveAll();
    CSARegKey key;
    key.m_viewAccess = KEY_WOW64_32KEY;
    CStringArray names;
    ScanAdobeFamily(key, names, "Software\\Adobe\\Photoshop", folders);
    ScanAdobeFamily(key, names, "Software\\Adobe\\Photoshop Elements", folders);
    ScanJasc(key, names, folders);
    if (!folders.IsEmpty())
        RemoveDuplicateFolders(folders);
}

void ScanHostFolders64(CStringArray& folders) {
    folders.RemoveAll();
    CSARegKey key;
    key.m_viewAccess = KEY_WOW64_64KEY;
    CStringArray names;
    ScanAdobeFamily(key, names, "Software\\Adobe\\Photoshop", folders);
    if (!folders.IsEmpty())
        RemoveDuplicateFolders(folders);
}
