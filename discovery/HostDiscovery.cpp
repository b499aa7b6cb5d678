#include "discovery/HostDiscovery.h"

#include <string>
#include <unordered_set>

void ScanHostFolders32(CStringArray& folders) { folders.RemoveAll(); }

void ScanHostFolders64(CStringArray& folders) { folders.RemoveAll(); }

void RemoveDuplicateFolders(CStringArray& folders) {
    std::unordered_set<std::string> seen;
    CStringArray survivors;
    for (int i = 0; i < folders.GetSize(); ++i) {
        if (seen.insert(folders[i].str()).second)
            survivors.Add(folders[i]);
    }
    folders = survivors;
}
