// Duplicate removal in folder lists: first occurrence kept, exact bytes compared, order kept.
#include "TestSupport.h"

#include <chrono>
#include <string>
#include <vector>

#include "discovery/HostDiscovery.h"

using namespace qvtest;

namespace {

using Paths = std::vector<std::string>;

// The plain rule: an entry survives when no earlier survivor has the same bytes.
Paths FirstOccurrences(const Paths& paths) {
    Paths survivors;
    for (const std::string& path : paths) {
        bool seen = false;
        for (const std::string& survivor : survivors)
            seen = seen || survivor == path;
        if (!seen)
            survivors.push_back(path);
    }
    return survivors;
}

TEST(RemoveDuplicateFolders, KeepsTheFirstOfEachExactPathInOrder) {
    struct Case {
        Paths input;
        Paths expected;
    };
    const std::vector<Case> cases = {
        {{"A", "B", "A", "C", "B"}, {"A", "B", "C"}},
        {{"C:\\One", "D:\\Two", "E:\\Three"}, {"C:\\One", "D:\\Two", "E:\\Three"}},
        {{}, {}},
        {{"C:\\Same", "C:\\Same", "C:\\Same"}, {"C:\\Same"}},
        {{"C:\\Plugins", "c:\\plugins", "C:\\Plugins\\", "C:/Plugins", "C:\\Plugins"},
         {"C:\\Plugins", "c:\\plugins", "C:\\Plugins\\", "C:/Plugins"}},
        {{"", "X", ""}, {"", "X"}},
    };
    for (const Case& c : cases) {
        CStringArray list = ListOf(c.input);
        RemoveDuplicateFolders(list);
        EXPECT_EQ(c.expected, Items(list));
    }
}

TEST(RemoveDuplicateFolders, DoubleByteTrailBytesCountAsBytes) {
    ASSERT_DOUBLE_BYTE_CODE_PAGE();
    // The same characters, then ones whose trail bytes differ only from a backslash onwards.
    Paths input = {"C:\\\x95\x5C", "C:\\\x95\x5D", "C:\\\x95\x5C", "C:\\\x83\x5C\\", "C:\\\x83\x5C"};
    CStringArray list = ListOf(input);
    RemoveDuplicateFolders(list);
    EXPECT_EQ(FirstOccurrences(input), Items(list));
    EXPECT_EQ(4, list.GetSize());
}

// A list of 100,000 entries, half of them repeats spread through it: the same result as the plain
// rule on a sample, and a whole run far below what a pairwise comparison would need.
TEST(RemoveDuplicateFolders, LargeListsAreQuick) {
    Paths input;
    for (int i = 0; i < 100000; ++i) {
        int id = i % 2 ? (i * 7919) % 50000 : i / 2;
        input.push_back("C:\\Hosts\\" + std::to_string(id) + "\\Plug-ins");
    }
    Paths sample(input.begin(), input.begin() + 3000);
    CStringArray small = ListOf(sample);
    RemoveDuplicateFolders(small);
    EXPECT_EQ(FirstOccurrences(sample), Items(small));

    CStringArray list = ListOf(input);
    auto start = std::chrono::steady_clock::now();
    RemoveDuplicateFolders(list);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(50000, list.GetSize());
    // Comparing every pair would take minutes even natively; this leaves room for slow emulation.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 5000);
}

} // namespace
