#include "framework/FolderList.h"

#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

// A hash of the exact bytes gives the same survivors as comparing each entry with every
// survivor, in linear rather than quadratic time. The set only looks at the strings, and the
// survivors are moved, not copied.
void RemoveDuplicateFolders(CStringArray& folders) {
    std::unordered_set<std::string_view> seen;
    seen.reserve(static_cast<size_t>(folders.GetSize()));
    std::vector<bool> keep(static_cast<size_t>(folders.GetSize()));
    int kept = 0;
    for (int i = 0; i < folders.GetSize(); ++i) {
        keep[static_cast<size_t>(i)] = seen.insert(folders[i].str()).second;
        kept += keep[static_cast<size_t>(i)] ? 1 : 0;
    }
    if (kept == folders.GetSize())
        return;
    seen.clear();
    CStringArray survivors;
    survivors.Reserve(kept);
    for (int i = 0; i < folders.GetSize(); ++i) {
        if (keep[static_cast<size_t>(i)])
            std::swap(survivors[survivors.Add(CString())], folders[i]);
    }
    folders = std::move(survivors);
}
