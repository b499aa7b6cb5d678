// Times duplicate removal on folder lists of 10,000 and 100,000 entries (the ratio of the two
// shows whether it stays linear), the registry scans with 2,000 Photoshop versions registered in
// each view against the scans with no host registered, and, when QV_EXE names Quorvane.exe and a
// display is there, the time from starting the program to its ready dialog in both cases. Each
// figure is the median of interleaved runs, with min and max. It writes those versions under
// HKLM\Software\Adobe in both registry views of the current Wine prefix and removes them again, so
// run it only in a throwaway prefix (scripts/bench.sh does); it refuses to start when that key
// exists already.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchLaunch.h"
#include "bench/BenchStats.h"
#include "discovery/HostDiscovery.h"
#include "tests/support/Registry.h"

namespace {

const int kVersions = 2000;
const REGSAM kViews[] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};

template <typename Work> double TimeMs(Work work) {
    double start = Now();
    work();
    return (Now() - start) * 1000.0;
}

const char kAdobeKey[] = "Software\\Adobe";

bool RegisterVersions(REGSAM view) {
    for (int i = 0; i < kVersions; ++i) {
        std::string path = std::string(kAdobeKey) + "\\Photoshop\\" + std::to_string(i) + ".0\\PluginPath";
        std::string folder = "C:\\Bench\\Photoshop " + std::to_string(i) + "\\Plug-ins";
        if (qvtest::WriteString(HKEY_LOCAL_MACHINE, view, path, "", folder) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

CStringArray DedupeInput(int count) {
    CStringArray input;
    input.Reserve(count);
    for (int i = 0; i < count; ++i) {
        int id = i % 2 ? (i * 7919) % (count / 2) : i / 2; // every odd entry repeats an even one
        input.Add(("C:\\Hosts\\" + std::to_string(id) + "\\Plug-ins").c_str());
    }
    return input;
}

// time(10,000) is the mean of ten lists deduped back to back, so that both timings last about as
// long: on a busy machine a run of a few milliseconds often fits in one time slice while a longer
// one is shared with other processes, which alone would inflate the ratio.
void BenchDedupe() {
    const int small = 10000, large = 100000, smallBatch = large / small;
    const CStringArray smallInput = DedupeInput(small), largeInput = DedupeInput(large);
    Samples smallMs, largeMs;
    int smallLeft = 0, largeLeft = 0;
    for (int run = 0; run < kInterleavedRuns; ++run) {
        std::vector<CStringArray> lists(smallBatch, smallInput); // the copies stay outside the timing
        smallMs.Add(TimeMs([&] {
                        for (CStringArray& list : lists)
                            RemoveDuplicateFolders(list);
                    }) /
                    smallBatch);
        smallLeft = lists.back().GetSize();
        lists.clear();
        CStringArray list = largeInput;
        largeMs.Add(TimeMs([&] { RemoveDuplicateFolders(list); }));
        largeLeft = list.GetSize();
    }
    std::printf("dedupe %d entries, 50%% duplicates -> %d (mean of %d back to back): %s\n", small, smallLeft,
                smallBatch, Describe(smallMs, 2).c_str());
    std::printf("dedupe %d entries, 50%% duplicates -> %d: %s\n", large, largeLeft, Describe(largeMs, 2).c_str());
    std::printf("dedupe time(%d) / time(%d) = %.2f by medians, %.2f by minima (10 for linear, goal <= 12)\n", large,
                small, Ratio(largeMs.Median(), smallMs.Median()), Ratio(largeMs.Min(), smallMs.Min()));
}

struct StateFigures {
    Samples ready, scan32, scan64;
    Launch last;
};

// One start to the ready dialog (then Cancel) and one scan of each view, in the registry as it is.
void MeasureState(const std::string& exe, StateFigures& figures) {
    if (!exe.empty()) {
        Launch launch = RunDialog(exe, std::string(), IDCANCEL);
        figures.ready.Add(launch.readyMs);
        if (launch.readyMs >= 0)
            figures.last = launch;
    }
    CStringArray list;
    figures.scan32.Add(TimeMs([&] { ScanHostFolders32(list); }));
    figures.scan64.Add(TimeMs([&] { ScanHostFolders64(list); }));
}

void BenchScans() {
    std::printf("scan: this writes %d Photoshop versions under HKLM\\Software\\Adobe in both registry views of "
                "this prefix, then removes them, %d times\n",
                kVersions, kInterleavedRuns);
    for (REGSAM view : kViews) {
        if (qvtest::KeyExists(HKEY_LOCAL_MACHINE, view, kAdobeKey)) {
            std::printf("scan: skipped, HKLM\\Software\\Adobe exists already in the %s view; run this in a "
                        "throwaway prefix\n",
                        view == KEY_WOW64_32KEY ? "32-bit" : "64-bit");
            return;
        }
    }
    const std::string exe = ProgramUnderTest();
    StateFigures empty, full;
    Samples writing;
    // Empty and full alternate, so that both see the machine in the same state.
    for (int run = 0; run < kInterleavedRuns; ++run) {
        MeasureState(exe, empty);
        bool written = true;
        writing.Add(TimeMs([&] {
            for (REGSAM view : kViews)
                written = RegisterVersions(view) && written;
        }));
        if (!written) {
            std::printf("scan: could not write the fixture keys\n");
            for (REGSAM view : kViews)
                qvtest::DeleteTree(HKEY_LOCAL_MACHINE, view, kAdobeKey);
            return;
        }
        MeasureState(exe, full);
        for (REGSAM view : kViews)
            qvtest::DeleteTree(HKEY_LOCAL_MACHINE, view, kAdobeKey);
    }
    std::printf("scan: fixture keys removed; writing them took %s\n", Describe(writing).c_str());
    std::printf("scan 32-bit view: empty %s; %d versions %s; ratio %.1f\n", Describe(empty.scan32, 2).c_str(),
                kVersions, Describe(full.scan32, 2).c_str(), Ratio(full.scan32.Median(), empty.scan32.Median()));
    std::printf("scan 64-bit view: empty %s; %d versions %s; ratio %.1f\n", Describe(empty.scan64, 2).c_str(),
                kVersions, Describe(full.scan64, 2).c_str(), Ratio(full.scan64.Median(), empty.scan64.Median()));
    const double scansFull = full.scan32.Median() + full.scan64.Median();
    const double scansEmpty = empty.scan32.Median() + empty.scan64.Median();
    std::printf("scan both views: empty %.1f ms, %d versions each %.1f ms (sums of medians)\n", scansEmpty, kVersions,
                scansFull);
    if (exe.empty()) {
        std::printf("start to ready dialog: skipped, QV_EXE does not name Quorvane.exe\n");
        return;
    }
    if (empty.ready.Count() == 0 || full.ready.Count() == 0) {
        std::printf("start to ready dialog: no dialog appeared (is there a display?)\n");
        return;
    }
    std::printf("start to ready dialog, empty registry (%d + %d rows): %s\n", empty.last.rows32, empty.last.rows64,
                Describe(empty.ready).c_str());
    std::printf("start to ready dialog, %d versions per view (%d + %d rows): %s\n", kVersions, full.last.rows32,
                full.last.rows64, Describe(full.ready).c_str());
    std::printf("start to ready dialog: ratio %.2f (medians; goal <= 1.2); the scans' own share of the "
                "difference: %.0f of %.0f ms\n",
                Ratio(full.ready.Median(), empty.ready.Median()), scansFull - scansEmpty,
                full.ready.Median() - empty.ready.Median());
}

} // namespace

int main() {
    BenchDedupe();
    BenchScans();
    return 0;
}
