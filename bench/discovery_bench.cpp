// Times duplicate removal on a large folder list, and the registry scans with 2,000 Photoshop
// versions registered against the scans with no host registered. It writes those versions under
// HKLM\Software\Adobe in both registry views of the current Wine prefix and removes them again, so
// run it only in a throwaway prefix; it refuses to start when that key exists already.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "discovery/HostDiscovery.h"

namespace {

const int kVersions = 2000;
const int kRepeats = 5;
const REGSAM kViews[] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER count;
    ::QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Best of a few runs, in milliseconds.
template <typename Work> double BestMs(Work work) {
    double best = 1e30;
    for (int i = 0; i < kRepeats; ++i) {
        double start = Now();
        work();
        best = std::min(best, (Now() - start) * 1000.0);
    }
    return best;
}

bool AdobeKeyExists(REGSAM view) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Adobe", 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

bool RegisterVersions(REGSAM view) {
    for (int i = 0; i < kVersions; ++i) {
        std::string path = "Software\\Adobe\\Photoshop\\" + std::to_string(i) + ".0\\PluginPath";
        std::string folder = "C:\\Bench\\Photoshop " + std::to_string(i) + "\\Plug-ins";
        HKEY key = nullptr;
        if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key,
                              nullptr) != ERROR_SUCCESS)
            return false;
        ::RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                         static_cast<DWORD>(folder.size() + 1));
        ::RegCloseKey(key);
    }
    return true;
}

void RemoveAdobeKey(REGSAM view) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Adobe", 0, KEY_ALL_ACCESS | view, &key) != ERROR_SUCCESS)
        return;
    ::RegDeleteTreeA(key, nullptr);
    ::RegCloseKey(key);
    ::RegDeleteKeyExA(HKEY_LOCAL_MACHINE, "Software\\Adobe", view, 0);
}

void BenchDedupe() {
    const int count = 100000;
    CStringArray input;
    input.Reserve(count);
    for (int i = 0; i < count; ++i) {
        int id = i % 2 ? (i * 7919) % (count / 2) : i / 2; // every odd entry repeats an even one
        input.Add(("C:\\Hosts\\" + std::to_string(id) + "\\Plug-ins").c_str());
    }
    int survivors = 0;
    double best = 1e30;
    for (int i = 0; i < kRepeats; ++i) {
        CStringArray list = input; // the copy stays outside the timing
        double start = Now();
        RemoveDuplicateFolders(list);
        best = std::min(best, (Now() - start) * 1000.0);
        survivors = list.GetSize();
    }
    std::printf("dedupe: %d entries, 50%% duplicates -> %d entries in %.2f ms (best of %d)\n", count, survivors,
                best, kRepeats);
}

void BenchScans() {
    std::printf("scan: this writes %d Photoshop versions under HKLM\\Software\\Adobe in both registry views of "
                "this prefix, then removes them\n",
                kVersions);
    for (REGSAM view : kViews) {
        if (AdobeKeyExists(view)) {
            std::printf("scan: skipped, HKLM\\Software\\Adobe exists already in the %s view; run this in a "
                        "throwaway prefix\n",
                        view == KEY_WOW64_32KEY ? "32-bit" : "64-bit");
            return;
        }
    }
    CStringArray list32, list64;
    double empty32 = BestMs([&] { ScanHostFolders32(list32); });
    double empty64 = BestMs([&] { ScanHostFolders64(list64); });

    bool written = true;
    for (REGSAM view : kViews)
        written = RegisterVersions(view) && written;
    if (written) {
        double full32 = BestMs([&] { ScanHostFolders32(list32); });
        double full64 = BestMs([&] { ScanHostFolders64(list64); });
        std::printf("scan 32-bit view: empty %.2f ms, %d versions %.2f ms (%d folders), ratio %.1f\n", empty32,
                    kVersions, full32, list32.GetSize(), full32 / empty32);
        std::printf("scan 64-bit view: empty %.2f ms, %d versions %.2f ms (%d folders), ratio %.1f\n", empty64,
                    kVersions, full64, list64.GetSize(), full64 / empty64);
        std::printf("scan both: empty %.2f ms, %d versions each %.2f ms, ratio %.1f (best of %d)\n",
                    empty32 + empty64, kVersions, full32 + full64, (full32 + full64) / (empty32 + empty64),
                    kRepeats);
    } else {
        std::printf("scan: could not write the fixture keys\n");
    }
    for (REGSAM view : kViews)
        RemoveAdobeKey(view);
    std::printf("scan: fixture keys removed\n");
}

} // namespace

int main() {
    BenchDedupe();
    BenchScans();
    return 0;
}
