#include "framework/FolderList.h"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

// A hash of the exact bytes gives the same survivors as comparing each entry with every
// survivor, in linear rather than quadratic time. The table is one flat block of slots found by
// linear probing, each the survivor's hash and position, so the pass allocates nothing per entry
// and a probe touches a string only when the hashes agree: with node-based sets the time per
// entry grew with the list. Survivors are moved forward in place, never copied.
void RemoveDuplicateFolders(CStringArray& folders) {
    const int count = folders.GetSize();
    if (count < 2)
        return;
    size_t slots = 16;
    while (slots < static_cast<size_t>(count) * 2)
        slots *= 2;
    struct Slot {
        size_t hash;
        int position; // -1: empty
    };
    std::vector<Slot> table(slots, Slot{0, -1});
    const std::hash<std::string_view> hashOf;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const std::string_view text = folders[i].str();
        const size_t hash = hashOf(text);
        size_t at = hash & (slots - 1);
        bool seen = false;
        for (; table[at].position >= 0; at = (at + 1) & (slots - 1)) {
            if (table[at].hash == hash && std::string_view(folders[table[at].position].str()) == text) {
                seen = true;
                break;
            }
        }
        if (seen)
            continue;
        table[at] = Slot{hash, kept};
        // Positions before kept hold survivors only, so the entry at i is never needed again.
        if (kept != i)
            std::swap(folders[kept], folders[i]);
        ++kept;
    }
    folders.SetSize(kept);
}
