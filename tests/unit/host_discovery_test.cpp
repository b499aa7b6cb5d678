// Host discovery against Wine's real registry: the scans read fixed locations, so each test writes
// its hosts there and removes them again, one test at a time.
#include "TestSupport.h"

#include <string>
#include <vector>

#include "discovery/HostDiscovery.h"
#include "tests/support/FileTree.h"
#include "tests/support/Registry.h"
#include "tests/support/System.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WineHost.h"

using namespace qvtest;

namespace {

// Makes the folder or the empty file and gives its path.
std::string NewFolder(const std::string& path) {
    MakeFolder(path);
    return path;
}
// A file, not a folder: the Directory1 rows show that an existing file passes the existence test
// too.
std::string NewFile(const std::string& path) {
    WriteWholeFile(path, "");
    return path;
}

// Both scans, each run twice into a list that held something before: every call rebuilds.
void ExpectScans(const std::vector<std::string>& expected32, const std::vector<std::string>& expected64) {
    // Each list starts with a "stale" item, so a scan that appended instead of replacing would
    // fail. The second call shows the result does not depend on what an earlier scan left.
    CStringArray list32 = ListOf({"stale"});
    CStringArray list64 = ListOf({"stale"});
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        ScanHostFolders32(list32);
        EXPECT_EQ(expected32, Items(list32));
        ScanHostFolders64(list64);
        EXPECT_EQ(expected64, Items(list64));
    }
}

// E: is mapped to a temporary folder so that the worked example's "E:\\Filters" exists. Once that
// folder is removed, the next scans drop it and keep the other entries, so that entry is tested
// for existence at each scan.
TEST(HostDiscovery, WorkedExampleInBothViews) {
    ASSERT_TRUE(OnWow64()) << "needs the 64-bit prefix";
    HostRegistry registry;
    TempFolder drive("qv-drive-e-");
    std::string filters = NewFolder(drive / "Filters");
    DriveMapping mapping('E', drive.path());
    ASSERT_TRUE(mapping.IsMapped()) << "E: could not be mapped to " << drive.path();
    ASSERT_TRUE(Exists("E:\\Filters"));

    ASSERT_EQ(ERROR_SUCCESS, registry.AddAll(WorkedExampleHosts()));

    ExpectScans({"C:\\Shared\\Plug-ins", "D:\\PS12\\Plug-ins", "E:\\Filters"},
                {"C:\\Program Files\\Adobe\\PS12\\Plug-ins"});

    // RemoveDirectoryA removes only an empty folder, which Filters is.
    ASSERT_TRUE(::RemoveDirectoryA(filters.c_str()));
    ExpectScans({"C:\\Shared\\Plug-ins", "D:\\PS12\\Plug-ins"}, {"C:\\Program Files\\Adobe\\PS12\\Plug-ins"});
}

TEST(HostDiscovery, RegistrationsAndTheListsTheyGive) {
    ASSERT_TRUE(OnWow64()) << "needs the 64-bit prefix";
    TempFolder temp("qv-discovery-");
    const std::string existingFolder = NewFolder(temp / "Filters");
    const std::string existingFile = NewFile(temp / "filter.8bf");
    const std::string missing = temp / "Missing";
    const std::string long199 = "C:\\" + std::string(196, 'p');
    const std::string long200 = "C:\\" + std::string(197, 'q');

    // One registration set and the two lists it must give; a list left out of the initializer is
    // expected empty.
    struct Case {
        const char* label;
        std::vector<Registration> registrations;
        std::vector<std::string> expected32;
        std::vector<std::string> expected64;
    };
    // Some rows traced: of four Photoshop paths the fourth repeats the first byte for byte and is
    // dropped, while case and a trailing backslash count as different. JASC products come "Editor
    // 10" before "Editor 9"; each Dir is listed even when missing, each Directory1 only when
    // something is there. "C:\\" plus 196 characters is 199 long and listed; plus 197 is 200 and
    // dropped from both views.
    const std::vector<Case> cases = {
        {.label = "no hosts at all"},
        {.label = "letter case and trailing backslash make different folders",
         .registrations = {{Host::Photoshop32, "10.0", "C:\\Plugins"},
                           {Host::Photoshop32, "11.0", "c:\\plugins"},
                           {Host::Photoshop32, "12.0", "C:\\Plugins\\"},
                           {Host::Photoshop32, "13.0", "C:\\Plugins"}},
         .expected32 = {"C:\\Plugins", "c:\\plugins", "C:\\Plugins\\"}},
        {.label = "a folder named by two hosts stays at its first place",
         .registrations = {{Host::Photoshop32, "12.0", "C:\\Shared"},
                           {Host::Elements32, "9.0", "C:\\Elements"},
                           {Host::JascDir, "Editor", "C:\\Shared"}},
         .expected32 = {"C:\\Shared", "C:\\Elements"}},
        {.label = "each JASC product gives its Dir before its Directory1",
         .registrations = {{Host::JascDirectory1, "Editor 9", existingFolder.c_str()},
                           {Host::JascDir, "Editor 9", missing.c_str()},
                           {Host::JascDirectory1, "Editor 10", existingFile.c_str()},
                           {Host::JascDir, "Editor 10", "C:\\Dir10"}},
         .expected32 = {"C:\\Dir10", existingFile, missing, existingFolder}},
        {.label = "a Directory1 naming nothing that exists is left out",
         .registrations = {{Host::JascDirectory1, "Editor", missing.c_str()}, {Host::JascDir, "Other", "C:\\Dir"}},
         .expected32 = {"C:\\Dir"}},
        {.label = "versions without a usable PluginPath are skipped, later ones still read",
         .registrations = {{Host::VersionOnly32, "10.0", nullptr},
                           {Host::Photoshop32, "11.0", nullptr},
                           {Host::Photoshop32, "12.0", ""},
                           {Host::Photoshop32, "13.0", "C:\\PS13"}},
         .expected32 = {"C:\\PS13"}},
        {.label = "Photoshop Elements and JASC never reach the 64-bit list",
         .registrations = {{Host::Elements64, "9.0", "C:\\Elements64"},
                           {Host::JascDir, "Editor", "C:\\Jasc"},
                           {Host::Photoshop64, "12.0", "C:\\PS64"}},
         .expected32 = {"C:\\Jasc"},
         .expected64 = {"C:\\PS64"}},
        {.label = "each view lists only its own Photoshop versions",
         .registrations = {{Host::Photoshop32, "11.0", "C:\\Only32"}, {Host::Photoshop64, "12.0", "C:\\Only64"}},
         .expected32 = {"C:\\Only32"},
         .expected64 = {"C:\\Only64"}},
        {.label = "%-references and a % in the version name pass unchanged",
         .registrations = {{Host::Photoshop32, "CS%s%d", "%ProgramFiles%\\Adobe\\Plug-ins"},
                           {Host::Photoshop64, "CS%s%d", "%ProgramW6432%\\Plug-ins"}},
         .expected32 = {"%ProgramFiles%\\Adobe\\Plug-ins"},
         .expected64 = {"%ProgramW6432%\\Plug-ins"}},
        {.label = "a value of 200 characters adds nothing, one of 199 is listed whole",
         .registrations = {{Host::Photoshop32, "10.0", long200.c_str()},
                           {Host::Photoshop32, "11.0", long199.c_str()},
                           {Host::Photoshop64, "10.0", long200.c_str()}},
         .expected32 = {long199}},
    };
    // A HostRegistry per case, scoped to the loop body, so one case's hosts are removed before the
    // next case writes its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostRegistry registry;
        for (const Registration& r : c.registrations)
            ASSERT_EQ(ERROR_SUCCESS, registry.Add(r)) << r.product;
        ExpectScans(c.expected32, c.expected64);
    }
}

// Values and version names in code page 932 reach the lists byte for byte, trail bytes equal to
// a backslash included; a double-byte "Directory1" path passes the existence test.
TEST(HostDiscovery, DoubleByteFoldersPassByteForByte) {
    ASSERT_DOUBLE_BYTE_CODE_PAGE();
    ASSERT_TRUE(OnWow64()) << "needs the 64-bit prefix";
    const std::string soft = "\x83\x5C\x83\x74\x83\x67";                                  // katakana "software"
    const std::string plugins = "C:\\\x83\x76\x83\x89\x83\x4F\x83\x43\x83\x93\\\x95\x5C"; // ends in a 0x5C trail byte
    const std::string plugins64 = plugins + "64";
    TempFolder temp("qv-discovery-dbcs-");
    const std::string existing = NewFolder(temp / "\x95\x5C\x8E\xA6");
    // missing is never made, so its Directory1 row drops out.
    const std::string missing = existing + "\\\x83\x5C";
    ASSERT_TRUE(Exists(existing));

    HostRegistry registry;
    ASSERT_EQ(ERROR_SUCCESS, registry.AddAll({
                                 {Host::Photoshop32, soft + " 12", plugins.c_str()},
                                 {Host::JascDirectory1, soft, existing.c_str()},
                                 {Host::JascDir, soft, plugins.c_str()},
                                 {Host::JascDirectory1, soft + "2", missing.c_str()},
                                 {Host::Photoshop64, soft, plugins64.c_str()},
                             }));
    // Traced: Photoshop32 gives plugins. Product soft's Dir repeats plugins and is dropped, and
    // its Directory1 gives existing. soft2's Directory1 names nothing and is left out. The 64-bit
    // view gives plugins64 alone.
    ExpectScans({plugins, existing}, {plugins64});
}

} // namespace
