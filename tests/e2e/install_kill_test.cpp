// An install killed at any moment (TerminateProcess, nothing the program can react to) leaves no
// payload file in a host folder, not even a half-copied one, that install.log does not name on a
// whole line: otherwise Un-Install could never remove it. The payload mixes files of a few MB, so
// that a kill often lands inside a copy, with many small ones, so that it often lands between a
// line and its copy. The moments are spread over the install and read from outside without
// opening anything the program writes, since it holds the log unshared.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/Driver.h"
#include "tests/support/FileTree.h"
#include "tests/support/Registry.h"

namespace {

using namespace e2e;
using qvtest::Host;
using qvtest::HostRegistry;

using Rows = std::vector<std::string>;

constexpr size_t kBigBytes = 8u << 20;
constexpr int kBigFiles = 3;
constexpr int kSmallFiles = 30;

// Every host folder and payload name has the same length, so every log line has the same length
// and the log's size alone tells how many lines it holds.
const char* const kHostFolders[] = {"hosts\\h1", "hosts\\h2", "hosts\\h3", "hosts\\h4", "hosts\\h5"};

// What the test sees of a running install: the log's size and the files in the host folders.
struct Progress {
    bool logExists = false;
    size_t lines = 0;        // whole lines the log holds
    size_t files = 0;        // files in the host folders
    size_t bigFiles = 0;     // big ones among them, complete or not
    bool inBigCopy = false;  // a big one shorter than its payload
    size_t destinations = 0; // files the whole install writes
    size_t bigDestinations = 0;
};

struct KillPoint {
    const char* name;
    bool (*reached)(const Progress&);
};

// Spread over the install; each one is followed by more copies, so it normally lands mid-install.
// A row that sees a big file while it grows kills inside that copy when it is quick enough.
const KillPoint kKillPoints[] = {
    {.name = "LogAppears", .reached = [](const Progress& p) { return p.logExists; }},
    {.name = "FirstFileAppears", .reached = [](const Progress& p) { return p.files >= 1; }},
    {.name = "BigFileSeenGrowing", .reached = [](const Progress& p) { return p.inBigCopy; }},
    {.name = "QuarterOfTheLines", .reached = [](const Progress& p) { return p.lines * 4 >= p.destinations; }},
    {.name = "FourthBigFileAppears", .reached = [](const Progress& p) { return p.bigFiles >= 4; }},
    {.name = "HalfTheFiles", .reached = [](const Progress& p) { return p.files * 2 >= p.destinations; }},
    {.name = "ThreeQuartersOfTheLines", .reached = [](const Progress& p) { return p.lines * 4 >= p.destinations * 3; }},
    {.name = "LastBigFileAppears", .reached = [](const Progress& p) { return p.bigFiles == p.bigDestinations; }},
    {.name = "NineTenthsOfTheFiles", .reached = [](const Progress& p) { return p.files * 10 >= p.destinations * 9; }},
};

void PrintTo(const KillPoint& point, std::ostream* os) { *os << point.name; }

// Payload names: "b32_01.8bf" and so on, big (b) or small (s), for plugin32 or plugin64.
std::string PayloadName(bool big, const char* bits, int index) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%s_%02d.8bf", big ? 'b' : 's', bits, index);
    return name;
}

// A kit with a big and small payload for each pass and five empty host folders: on 64-bit
// Windows three 32-bit hosts and two 64-bit hosts, on 32-bit Windows five 32-bit hosts (one
// registry view).
class InstallKill : public ::testing::TestWithParam<KillPoint> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kit.Ready());
        for (const char* bits : {"32", "64"}) {
            for (int i = 1; i <= kBigFiles + kSmallFiles; ++i) {
                const bool big = i <= kBigFiles;
                const std::string name = PayloadName(big, bits, i);
                const std::string bytes(big ? kBigBytes : 200 + static_cast<size_t>(i), 'q');
                ASSERT_TRUE(m_kit.Write(std::string("plugin") + bits + "\\" + name, bytes));
                m_payloadSize[bits][name] = bytes.size();
            }
        }
        for (const char* folder : kHostFolders)
            ASSERT_TRUE(m_kit.MakeFolder(folder));
        ASSERT_EQ(ERROR_SUCCESS, m_registry.AddAll({
                                     {Host::Photoshop32, "10.0", HostFolder(0).c_str()},
                                     {Host::Photoshop32, "11.0", HostFolder(1).c_str()},
                                     {Host::Elements32, "9.0", HostFolder(2).c_str()},
                                     {Host::Photoshop64, "12.0", HostFolder(3).c_str()},
                                     {Host::Photoshop64, "13.0", HostFolder(4).c_str()},
                                 }));
        const size_t hosts32 = OnWow64() ? 3 : 5;
        for (size_t h = 0; h < std::size(kHostFolders); ++h) {
            const bool pass32 = h < hosts32;
            (pass32 ? m_folders32 : m_folders64).push_back(HostFolder(h));
            for (const auto& [name, size] : m_payloadSize[pass32 ? "32" : "64"]) {
                const std::string destination = HostFolder(h) + "\\" + name;
                m_destinationSize[destination] = size;
                m_bigDestinations += size == kBigBytes ? 1 : 0;
            }
        }
        m_lineBytes = m_destinationSize.begin()->first.size() + 2;
        for (const auto& [destination, size] : m_destinationSize)
            ASSERT_EQ(m_lineBytes, destination.size() + 2) << destination;
    }

    std::string HostFolder(size_t index) const { return m_kit.Path(kHostFolders[index]); }

    // Read from outside: the log's size through its attributes and the host folders through the
    // search, since the program holds the log unshared and a copy it is writing may be unshared too.
    // The folders are read first, so a file seen there had its line written by the time the size is read.
    Progress Poll() const {
        Progress progress;
        progress.destinations = m_destinationSize.size();
        progress.bigDestinations = m_bigDestinations;
        for (size_t h = 0; h < std::size(kHostFolders); ++h) {
            for (const auto& [name, size] : FileSizesIn(HostFolder(h))) {
                ++progress.files;
                auto expected = m_destinationSize.find(HostFolder(h) + "\\" + name);
                if (expected != m_destinationSize.end() && expected->second == kBigBytes) {
                    ++progress.bigFiles;
                    progress.inBigCopy = progress.inBigCopy || size < kBigBytes;
                }
            }
        }
        WIN32_FILE_ATTRIBUTE_DATA log;
        progress.logExists =
            GetFileAttributesExA(m_kit.Path("install.log").c_str(), GetFileExInfoStandard, &log) != FALSE;
        if (progress.logExists)
            progress.lines = log.nFileSizeLow / m_lineBytes;
        return progress;
    }

    // The host lists the dialog shows, in any order.
    void ExpectHostLists(HWND dialog) {
        Rows shown32 = ListRows(GetDlgItem(dialog, IDC_HOSTS32));
        Rows shown64 = ListRows(GetDlgItem(dialog, IDC_HOSTS64));
        EXPECT_EQ(std::set<std::string>(m_folders32.begin(), m_folders32.end()),
                  std::set<std::string>(shown32.begin(), shown32.end()));
        EXPECT_EQ(std::set<std::string>(m_folders64.begin(), m_folders64.end()),
                  std::set<std::string>(shown64.begin(), shown64.end()));
    }

    Kit m_kit;
    HostRegistry m_registry;
    std::map<std::string, std::map<std::string, size_t>> m_payloadSize; // by pass, then name
    Rows m_folders32;
    Rows m_folders64;
    std::map<std::string, size_t> m_destinationSize; // every file the whole install writes
    size_t m_bigDestinations = 0;
    size_t m_lineBytes = 0;
};

TEST_P(InstallKill, EveryFileLeftInAHostFolderIsNamedByAWholeLogLine) {
    Session run(m_kit);
    ASSERT_NE(nullptr, run.dialog);
    ExpectHostLists(run.dialog);
    PressButton(GetDlgItem(run.dialog, IDOK));

    // Sampled as often as the folders can be listed, since a big copy lasts only milliseconds.
    // Every sample must hold the invariant on its own too: no more files than lines.
    std::string lateLine;
    const bool settled = WaitUntil(
        [&] {
            const bool running = run.process.Running();
            const Progress progress = Poll();
            if (lateLine.empty() && progress.files > progress.lines)
                lateLine = std::to_string(progress.files) + " files in the host folders while the log held " +
                           std::to_string(progress.lines) + " lines";
            return GetParam().reached(progress) || !running;
        },
        kTimeoutMs, 1);
    ASSERT_TRUE(settled) << "neither the kill point nor the end of the program came; box: "
                         << FindMessageBox(run.process.Id(), m_kit.DisplayName()).text;
    const bool killed = run.process.Running();
    run.process.Kill();
    ASSERT_FALSE(run.process.Running());
    EXPECT_EQ("", lateLine);

    // The log: whole lines only, each a destination of this install, each once.
    std::string log;
    if (m_kit.Exists("install.log")) {
        HANDLE file =
            CreateFileA(m_kit.Path("install.log").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file) << "install.log is still held: " << GetLastError();
        log = qvtest::ReadAll(file);
        CloseHandle(file);
    }
    std::set<std::string> named;
    for (size_t start = 0; start < log.size();) {
        const size_t end = log.find("\r\n", start);
        ASSERT_NE(std::string::npos, end) << "partial last line: " << log.substr(start);
        const std::string line = log.substr(start, end - start);
        EXPECT_EQ(std::string::npos, line.find_first_of("\r\n")) << line;
        EXPECT_EQ(1u, m_destinationSize.count(line)) << "not a destination: " << line;
        EXPECT_TRUE(named.insert(line).second) << "named twice: " << line;
        start = end + 2;
    }

    // The host folders: every file in them named, whole or cut short by the kill.
    size_t present = 0;
    size_t partial = 0;
    for (size_t h = 0; h < std::size(kHostFolders); ++h) {
        for (const auto& [name, size] : FileSizesIn(HostFolder(h))) {
            const std::string path = HostFolder(h) + "\\" + name;
            ++present;
            EXPECT_EQ(1u, named.count(path)) << "not named by install.log (" << size << " bytes): " << path;
            auto expected = m_destinationSize.find(path);
            partial += expected != m_destinationSize.end() && size < expected->second ? 1 : 0;
        }
    }
    const bool midInstall = named.size() < m_destinationSize.size() || partial > 0;
    std::printf("[ kill ] win%s %s: %s; %zu of %zu lines, %zu files present, %zu cut short\n", Env("QV_RUN").c_str(),
                GetParam().name,
                !killed      ? "the program had already ended"
                : midInstall ? "killed mid-install"
                             : "killed after the last copy",
                named.size(), m_destinationSize.size(), present, partial);
}

INSTANTIATE_TEST_SUITE_P(Install, InstallKill, ::testing::ValuesIn(kKillPoints),
                         [](const ::testing::TestParamInfo<KillPoint>& info) { return std::string(info.param.name); });

} // namespace
