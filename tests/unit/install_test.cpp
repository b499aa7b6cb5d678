// The install against real folders: install.log compared byte for byte, the copies checked by
// their content.
#include "TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "install/Install.h"
#include "install/InstallRecord.h"
#include "framework/FileSystem.h"
#include "tests/support/FileTree.h"
#include "tests/support/HeldFile.h"
#include "tests/support/System.h"
#include "tests/support/TableText.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace qvtest;

// Lists have "|" between their items; %T stands for the test's folder.
struct InstallCase {
    // The test's name, which CaseName turns into the gtest name, so it must be unique in its suite
    // and hold only letters and digits.
    const char* name;
    // The payload folders' entries; a trailing backslash makes a sub-folder. Null: no such folder.
    const char* payload32 = nullptr;
    // Null and "" differ: null leaves plugin64 absent, while "" makes it as an empty folder, as
    // the two UnderWow64 cases test.
    const char* payload64 = nullptr;
    // Payload files, by name, made hidden, system or read-only.
    const char* hiddenPayload = "";
    const char* systemPayload = "";
    const char* readOnlyPayload = "";
    const char* folders32 = "";
    // The plugin64 pass runs only when this is true, as the NotUnderWow64 case shows.
    bool wow64 = false;
    const char* folders64 = "";
    // Folders made before the install, and files already there holding "old": writable, read-only,
    // or held open by another program.
    const char* existingFolders = "";
    const char* existingFiles = "";
    const char* readOnlyFiles = "";
    const char* filesInUse = "";
    const char* earlierLog = nullptr; // null: no log before the install
    bool holdLog = false;             // the log is held open by another program during the install
    const char* logAt = nullptr;      // null: beside the payload folders
    // The log afterwards (null: absent); {1}, {2}... stand for the plugin32 files in search order.
    const char* expectedLog = nullptr;
    // copied goes through Resolve and may hold {n}; absent only has %T expanded.
    const char* copied = ""; // destinations that must hold their payload file's bytes
    const char* absent = ""; // paths that must not exist afterwards
    // Compared with copiesFailed, logOpened and whether InstallWarningText gives any text.
    int failedCopies = 0;
    bool logOpened = true;
    bool warns = false;
};

// Double-byte characters count as units, so a second byte equal to a backslash is no separator.
std::string NameOf(const std::string& path) { return path.substr(CString(path).ReverseFind('\\') + 1); }

// Each payload file holds its own name after "payload:", so "a.8bf" holds "payload:a.8bf" and a
// copy shows by its bytes which file it came from.
std::string Payload(const std::string& name) { return "payload:" + name; }

// True only for a whole item equal to the name.
bool Listed(const char* list, const std::string& item) {
    const std::vector<std::string> items = Split(list);
    return std::find(items.begin(), items.end(), item) != items.end();
}

// The entries in their order, the files among them with the attributes that the lists give them.
void MakePayload(const std::string& folder, const char* entries, const char* hidden = "", const char* system = "",
                 const char* readOnly = "") {
    // Null makes no folder at all; "" still makes the folder, empty.
    if (!entries)
        return;
    MakeFolder(folder);
    for (const std::string& entry : Split(entries)) {
        if (entry.back() == '\\') {
            MakeFolder(folder + "\\" + entry.substr(0, entry.size() - 1));
            continue;
        }
        WriteWholeFile(folder + "\\" + entry, Payload(entry));
        // One attribute per file: hidden wins over system, and system over read-only, when a name
        // is in more than one list.
        const DWORD attributes = Listed(hidden, entry)     ? FILE_ATTRIBUTE_HIDDEN
                                 : Listed(system, entry)   ? FILE_ATTRIBUTE_SYSTEM
                                 : Listed(readOnly, entry) ? FILE_ATTRIBUTE_READONLY
                                                           : 0;
        if (attributes)
            ::SetFileAttributesA((folder + "\\" + entry).c_str(), attributes);
    }
}

// The files of a folder in the order the system's own search yields them.
std::vector<std::string> SearchOrder(const std::string& folder) {
    // The install copies and logs in this search order rather than the listed order, which is why
    // expected logs name files as {1}, {2} and so on. Folders, "." and ".." included, are skipped,
    // so a "sub\\" entry takes no number.
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(entry.cFileName);
    } while (::FindNextFileA(find, &entry));
    ::FindClose(find);
    return names;
}

// Expands %T, then puts the n-th search-order name in place of every "{n}". With order {"b.8bf",
// "a.8bf"}, "%T\\d1\\{1}" becomes the folder's path followed by "\\d1\\b.8bf". The closing brace
// keeps "{1}" from matching inside "{10}".
std::string Resolve(const char* text, const std::string& root, const std::vector<std::string>& order) {
    std::string result = Expand(text, root);
    for (size_t i = 0; i < order.size(); ++i) {
        std::string mark = "{" + std::to_string(i + 1) + "}";
        for (size_t at; (at = result.find(mark)) != std::string::npos;)
            result.replace(at, mark.size(), order[i]);
    }
    return result;
}

// Destination folders in list order, with %T expanded, in the form InstallPayload takes.
CStringArray Folders(const char* list, const std::string& root) {
    CStringArray folders;
    for (const std::string& folder : Split(list))
        folders.Add(Expand(folder, root).c_str());
    return folders;
}

// The protected record an install leaves beside the test's log goes with the test.
struct RecordRemoval {
    std::string path;
    ~RecordRemoval() { ::DeleteFileA(path.c_str()); }
};

// Builds the case's folders and files and runs one install. It then releases every held handle
// before reading back the log and the copies.
void RunCase(const InstallCase& c) {
    TempFolder temp;
    const std::string& root = temp.path();
    const std::string app = temp / "app";
    MakeFolder(app);
    MakePayload(app + "\\plugin32", c.payload32, c.hiddenPayload, c.systemPayload, c.readOnlyPayload);
    MakePayload(app + "\\plugin64", c.payload64, c.hiddenPayload, c.systemPayload, c.readOnlyPayload);
    for (const std::string& folder : Split(c.existingFolders))
        MakeFolder(Expand(folder, root));
    for (const std::string& listed : Split(c.existingFiles))
        WriteWholeFile(Expand(listed, root), "old");
    for (const std::string& listed : Split(c.readOnlyFiles)) {
        const std::string file = Expand(listed, root);
        WriteWholeFile(file, "old");
        ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
    }
    // Holders live through the install and are dropped right after it, so the files can be read
    // and the temporary folder removed.
    std::vector<std::unique_ptr<InUse>> destinationHolders;
    for (const std::string& listed : Split(c.filesInUse)) {
        const std::string file = Expand(listed, root);
        WriteWholeFile(file, "old");
        destinationHolders.push_back(std::make_unique<InUse>(file));
        ASSERT_TRUE(destinationHolders.back()->held()) << file;
    }
    // Without logAt the log sits in the app folder, beside plugin32 and plugin64.
    const std::string log = c.logAt ? Expand(c.logAt, root) : app + "\\install.log";
    if (c.earlierLog)
        WriteWholeFile(log, Expand(c.earlierLog, root));
    std::optional<InUse> holder;
    // Holding the log keeps the install from opening it; the cases here that hold it also write an
    // empty earlier log, so there is a file to hold.
    if (c.holdLog) {
        holder.emplace(log);
        ASSERT_TRUE(holder->held());
    }
    // Taken from the payload before the install: the order the expected log's {n} marks refer to.
    const std::vector<std::string> order = SearchOrder(app + "\\plugin32");

    RecordRemoval record{RecordPathFor(log.c_str()).str()};
    InstallResult result = InstallPayload({.logPath = log.c_str(),
                                           .exeFolder = app.c_str(),
                                           .folders32 = Folders(c.folders32, root),
                                           .isWow64 = c.wow64,
                                           .folders64 = Folders(c.folders64, root)});
    holder.reset();
    destinationHolders.clear();

    // An absent log must come back as no value, which a null expectedLog asks for.
    std::optional<std::string> written = ReadBytes(log);
    if (c.expectedLog) {
        ASSERT_TRUE(written.has_value()) << "no log at " << log;
        // Byte for byte, line ends included: "\r\n" after each new line, and an earlier log's own
        // endings kept.
        EXPECT_EQ(Resolve(c.expectedLog, root, order), *written);
    } else {
        EXPECT_FALSE(written.has_value()) << "log: " << written.value_or("");
    }
    for (const std::string& destination : Split(c.copied)) {
        std::string path = Resolve(destination.c_str(), root, order);
        // A destination must hold the payload of its own file name, so a file copied under the
        // wrong name also fails.
        EXPECT_EQ(Payload(NameOf(path)), ReadBytes(path).value_or("<missing>")) << path;
    }
    for (const std::string& path : Split(c.absent))
        EXPECT_FALSE(Exists(Expand(path, root))) << path;
    EXPECT_EQ(c.failedCopies, result.copiesFailed);
    EXPECT_EQ(c.logOpened, result.logOpened);
    // warns only asks whether the warning has any text, not what it says.
    EXPECT_EQ(c.warns, !InstallWarningText(result, log.c_str()).IsEmpty());
}

// gtest prints a failing parameter through this, by name only.
void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

class InstallTable : public ::testing::TestWithParam<InstallCase> {};

// Edge rows in brief: a destination that is missing, read-only or in use still gets its log line
// while its copy fails and warns. A drive root gets no doubled backslash. One trailing backslash
// is dropped, but a second one or a slash stays in the logged path. One folder written two ways is
// copied twice and logged once. Hidden, system and read-only payload files are copied. A log that
// cannot be opened still lets the copies run, warning only when there was something to copy.
TEST_P(InstallTable, WritesTheLog) { RunCase(GetParam()); }

std::string CaseName(const ::testing::TestParamInfo<InstallCase>& info) { return info.param.name; }

// clang-format off
const InstallCase kEdgeCases[] = {
    {.name = "EmptyListsGiveAnEmptyLog", .payload32 = "a.8bf", .expectedLog = ""},
    {.name = "TwoFilesAndASubFolderIntoTwoFolders", .payload32 = "a.8bf|b.8bf|sub\\", .folders32 = "%T\\d1|%T\\d2",
     .existingFolders = "%T\\d1|%T\\d2", .expectedLog = "%T\\d1\\{1}\r\n%T\\d1\\{2}\r\n%T\\d2\\{1}\r\n%T\\d2\\{2}\r\n",
     .copied = "%T\\d1\\a.8bf|%T\\d1\\b.8bf|%T\\d2\\a.8bf|%T\\d2\\b.8bf", .absent = "%T\\d1\\sub|%T\\d2\\sub"},
    {.name = "NotUnderWow64Plugin64IsLeftAlone", .payload32 = "a.8bf", .payload64 = "x.8bf", .folders32 = "%T\\d1",
     .folders64 = "%T\\d64", .existingFolders = "%T\\d1|%T\\d64", .expectedLog = "%T\\d1\\a.8bf\r\n",
     .copied = "%T\\d1\\a.8bf", .absent = "%T\\d64\\x.8bf"},
    {.name = "UnderWow64The32BitPassComesFirst", .payload32 = "a.8bf", .payload64 = "x.8bf", .folders32 = "%T\\d1",
     .wow64 = true, .folders64 = "%T\\d64|%T\\d1", .existingFolders = "%T\\d1|%T\\d64",
     .expectedLog = "%T\\d1\\a.8bf\r\n%T\\d64\\x.8bf\r\n%T\\d1\\x.8bf\r\n",
     .copied = "%T\\d1\\a.8bf|%T\\d64\\x.8bf|%T\\d1\\x.8bf"},
    {.name = "UnderWow64WithPlugin64Missing", .payload32 = "a.8bf", .folders32 = "%T\\d1", .wow64 = true,
     .folders64 = "%T\\d64", .existingFolders = "%T\\d1|%T\\d64", .expectedLog = "%T\\d1\\a.8bf\r\n",
     .copied = "%T\\d1\\a.8bf"},
    {.name = "UnderWow64WithPlugin64Empty", .payload32 = "a.8bf", .payload64 = "", .folders32 = "%T\\d1", .wow64 = true,
     .folders64 = "%T\\d64", .existingFolders = "%T\\d1|%T\\d64", .expectedLog = "%T\\d1\\a.8bf\r\n",
     .copied = "%T\\d1\\a.8bf"},
    {.name = "DriveRootGivesNoDoubledBackslash", .payload32 = "qv-drive-root-case.8bf", .folders32 = "C:\\",
     .expectedLog = "C:\\qv-drive-root-case.8bf\r\n", .copied = "C:\\qv-drive-root-case.8bf"},
    {.name = "TrailingBackslashIsDropped", .payload32 = "a.8bf", .folders32 = "%T\\d1\\", .existingFolders = "%T\\d1",
     .expectedLog = "%T\\d1\\a.8bf\r\n", .copied = "%T\\d1\\a.8bf"},
    {.name = "OnlyOneOfTwoTrailingBackslashesIsDropped", .payload32 = "a.8bf", .folders32 = "%T\\d1\\\\",
     .existingFolders = "%T\\d1", .expectedLog = "%T\\d1\\\\a.8bf\r\n", .copied = "%T\\d1\\a.8bf"},
    {.name = "TrailingSlashStays", .payload32 = "a.8bf", .folders32 = "%T\\d1/", .existingFolders = "%T\\d1",
     .expectedLog = "%T\\d1/\\a.8bf\r\n", .copied = "%T\\d1\\a.8bf"},
    {.name = "MissingDestinationFolderIsStillLogged", .payload32 = "a.8bf", .folders32 = "%T\\none|%T\\d1",
     .existingFolders = "%T\\d1", .expectedLog = "%T\\none\\a.8bf\r\n%T\\d1\\a.8bf\r\n", .copied = "%T\\d1\\a.8bf",
     .absent = "%T\\none", .failedCopies = 1, .warns = true},
    {.name = "WritableFileOfTheSameNameIsReplaced", .payload32 = "a.8bf", .folders32 = "%T\\d1",
     .existingFolders = "%T\\d1", .existingFiles = "%T\\d1\\a.8bf", .expectedLog = "%T\\d1\\a.8bf\r\n",
     .copied = "%T\\d1\\a.8bf"},
    {.name = "ReadOnlyFileOfTheSameNameFailsAndIsLogged", .payload32 = "a.8bf|b.8bf", .folders32 = "%T\\d1",
     .existingFolders = "%T\\d1", .readOnlyFiles = "%T\\d1\\a.8bf", .expectedLog = "%T\\d1\\{1}\r\n%T\\d1\\{2}\r\n",
     .copied = "%T\\d1\\b.8bf", .failedCopies = 1, .warns = true},
    {.name = "DestinationInUseFailsAndIsLogged", .payload32 = "a.8bf|b.8bf", .folders32 = "%T\\d1",
     .existingFolders = "%T\\d1", .filesInUse = "%T\\d1\\a.8bf", .expectedLog = "%T\\d1\\{1}\r\n%T\\d1\\{2}\r\n",
     .copied = "%T\\d1\\b.8bf", .failedCopies = 1, .warns = true},
    {.name = "OneFolderInTwoFormsIsCopiedTwiceAndLoggedOnce", .payload32 = "a.8bf|b.8bf",
     .folders32 = "%T\\d1|%T\\d1\\", .existingFolders = "%T\\d1", .expectedLog = "%T\\d1\\{1}\r\n%T\\d1\\{2}\r\n",
     .copied = "%T\\d1\\a.8bf|%T\\d1\\b.8bf"},
    {.name = "HiddenSystemAndReadOnlyPayloadFilesAreCopied", .payload32 = "hid.8bf|sys.8bf|ro.8bf",
     .hiddenPayload = "hid.8bf", .systemPayload = "sys.8bf", .readOnlyPayload = "ro.8bf", .folders32 = "%T\\d1",
     .existingFolders = "%T\\d1", .expectedLog = "%T\\d1\\{1}\r\n%T\\d1\\{2}\r\n%T\\d1\\{3}\r\n",
     .copied = "%T\\d1\\hid.8bf|%T\\d1\\sys.8bf|%T\\d1\\ro.8bf"},
    {.name = "LogThatCannotBeCreatedStillCopiesAndWarns", .payload32 = "a.8bf", .folders32 = "%T\\d1",
     .existingFolders = "%T\\d1", .logAt = "%T\\nolog\\install.log", .expectedLog = nullptr, .copied = "%T\\d1\\a.8bf",
     .logOpened = false, .warns = true},
    {.name = "LogInUseStillCopiesAndWarns", .payload32 = "a.8bf", .folders32 = "%T\\d1", .existingFolders = "%T\\d1",
     .earlierLog = "", .holdLog = true, .expectedLog = "", .copied = "%T\\d1\\a.8bf", .logOpened = false,
     .warns = true},
    {.name = "LogInUseWithNothingToCopyNeedsNoWarning", .payload32 = "a.8bf", .earlierLog = "", .holdLog = true,
     .expectedLog = "", .logOpened = false},
};

// An install over the log of an earlier one.
const InstallCase kReinstallCases[] = {
    {.name = "EarlierLinesStayNewOnesFollow", .payload32 = "a.8bf", .folders32 = "%T\\d1", .existingFolders = "%T\\d1",
     .earlierLog = "C:\\old\\x.8bf\r\n", .expectedLog = "C:\\old\\x.8bf\r\n%T\\d1\\a.8bf\r\n",
     .copied = "%T\\d1\\a.8bf"},
    {.name = "UnendedLastLineIsEndedFirst", .payload32 = "a.8bf", .folders32 = "%T\\d1", .existingFolders = "%T\\d1",
     .earlierLog = "C:\\old\\x.8bf", .expectedLog = "C:\\old\\x.8bf\r\n%T\\d1\\a.8bf\r\n", .copied = "%T\\d1\\a.8bf"},
    {.name = "LinesTheEarlierLogHoldsAreNotRepeated", .payload32 = "a.8bf|b.8bf", .folders32 = "%T\\d1",
     .existingFolders = "%T\\d1", .earlierLog = "%T\\d1\\b.8bf\r\nC:\\old\\x.8bf\r\n",
     .expectedLog = "%T\\d1\\b.8bf\r\nC:\\old\\x.8bf\r\n%T\\d1\\a.8bf\r\n", .copied = "%T\\d1\\a.8bf|%T\\d1\\b.8bf"},
    {.name = "SameInstallAgainLeavesTheLogAsItWas", .payload32 = "a.8bf", .folders32 = "%T\\d1",
     .existingFolders = "%T\\d1", .earlierLog = "%T\\d1\\a.8bf\r\n", .expectedLog = "%T\\d1\\a.8bf\r\n",
     .copied = "%T\\d1\\a.8bf"},
    {.name = "SameInstallOverAnUnendedLogLeavesItAsItWas", .payload32 = "a.8bf", .folders32 = "%T\\d1",
     .existingFolders = "%T\\d1", .earlierLog = "%T\\d1\\a.8bf", .expectedLog = "%T\\d1\\a.8bf",
     .copied = "%T\\d1\\a.8bf"},
    {.name = "LineFeedOnlyLinesAreRecognised", .payload32 = "a.8bf|b.8bf", .folders32 = "%T\\d1",
     .existingFolders = "%T\\d1", .earlierLog = "%T\\d1\\a.8bf\n", .expectedLog = "%T\\d1\\a.8bf\n%T\\d1\\b.8bf\r\n",
     .copied = "%T\\d1\\b.8bf"},
    {.name = "NoLineWrittenLeavesTheEarlierLogByteForByte", .payload32 = "a.8bf", .earlierLog = "x\r\n\r\ny",
     .expectedLog = "x\r\n\r\ny"},
    {.name = "RepeatsWithinOneInstallAreWrittenOnce", .payload32 = "a.8bf|b.8bf", .folders32 = "%T\\d1|%T\\d1\\",
     .existingFolders = "%T\\d1", .earlierLog = "%T\\d1\\a.8bf\r\n",
     .expectedLog = "%T\\d1\\a.8bf\r\n%T\\d1\\b.8bf\r\n", .copied = "%T\\d1\\b.8bf"},
    {.name = "LineDifferingInCaseIsANewLine", .payload32 = "a.8bf", .folders32 = "%T\\d1", .existingFolders = "%T\\d1",
     .earlierLog = "%T\\D1\\A.8BF\r\n", .expectedLog = "%T\\D1\\A.8BF\r\n%T\\d1\\a.8bf\r\n", .copied = "%T\\d1\\a.8bf"},
};

// 0x95 0x5C is one character of code page 932 whose second byte equals a backslash.
const InstallCase kDoubleByteCases[] = {
    {.name = "DoubleByteFileNameIsTakenWhole", .payload32 = "\x95\x5C.8bf", .folders32 = "%T\\d1",
     .existingFolders = "%T\\d1", .expectedLog = "%T\\d1\\\x95\x5C.8bf\r\n", .copied = "%T\\d1\\\x95\x5C.8bf"},
    {.name = "DoubleByteFolderEndKeepsItsSecondByte", .payload32 = "a.8bf", .folders32 = "%T\\\x95\x5C",
     .existingFolders = "%T\\\x95\x5C", .expectedLog = "%T\\\x95\x5C\\a.8bf\r\n", .copied = "%T\\\x95\x5C\\a.8bf"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Install, InstallTable, ::testing::ValuesIn(kEdgeCases), CaseName);
// Reinstall rows in brief: earlier lines stay as they were and new lines follow, and an unended
// last line gets "\r\n" first. A line the log already holds, ended by "\r\n" or "\n", is not
// written again; the match is byte for byte, so letter case counts. When nothing new is written,
// the earlier log is left untouched.
INSTANTIATE_TEST_SUITE_P(InstallOverEarlierLog, InstallTable, ::testing::ValuesIn(kReinstallCases), CaseName);

// A suite of its own, so the code-page guard stops only these rows.
class InstallDoubleByteTable : public ::testing::TestWithParam<InstallCase> {};

TEST_P(InstallDoubleByteTable, WritesTheLog) {
    ASSERT_DOUBLE_BYTE_CODE_PAGE();
    RunCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Install, InstallDoubleByteTable, ::testing::ValuesIn(kDoubleByteCases), CaseName);

struct DriveRootCleanup : ::testing::Environment {
    void TearDown() override { ::DeleteFileA("C:\\qv-drive-root-case.8bf"); }
};
// Registered during static initialisation; gtest owns the environment and calls TearDown after the
// last test.
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new DriveRootCleanup);

} // namespace

namespace {

using namespace qvtest;

// A folder of the given length at least, made level by level under the root.
std::string DeepFolder(const std::string& root, size_t length) {
    // Adds levels of 60 characters, 61 with the backslash, until the length is reached. From a
    // 40-character root the lengths run 101, 162, 223, 284 and 345, stopping at 345 for a length
    // of 300. Each level is made before the next is appended.
    std::string folder = root;
    while (folder.size() < length) {
        folder += "\\" + std::string(60, 'p');
        MakeFolder(folder);
    }
    return folder;
}

// The executable folder and the destination both lie beyond 260 characters, yet the log opens, the
// copy succeeds and the log names the full destination.
TEST(Install, ExecutableFolderBeyondTheNarrowPathLimit) {
    TempFolder temp;
    const std::string app = DeepFolder(temp.path(), 300);
    MakeFolder(temp / "t");
    const std::string target = DeepFolder(temp / "t", 280);
    MakeFolder(app + "\\plugin32");
    WriteWholeFile(app + "\\plugin32\\a.8bf", "payload:a.8bf");
    ASSERT_TRUE(Exists(app + "\\plugin32\\a.8bf"));
    CStringArray folders;
    folders.Add(target.c_str());

    RecordRemoval record{RecordPathFor((app + "\\install.log").c_str()).str()};
    InstallResult result = InstallPayload({.logPath = (app + "\\install.log").c_str(),
                                           .exeFolder = app.c_str(),
                                           .folders32 = folders,
                                           .isWow64 = false,
                                           .folders64 = folders});

    EXPECT_TRUE(result.logOpened);
    EXPECT_EQ(0, result.copiesFailed);
    EXPECT_EQ(target + "\\a.8bf\r\n", ReadBytes(app + "\\install.log").value_or("<missing>"));
    EXPECT_EQ("payload:a.8bf", ReadBytes(target + "\\a.8bf").value_or("<missing>"));
}

// The protected record names what this run copied, also a line that the earlier log already held,
// and never a line that only the earlier log brought.
TEST(InstallRecord, NamesWhatThisRunCopiedAndNothingElse) {
    TempFolder temp;
    const std::string app = temp / "app";
    MakeFolder(app);
    MakePayload(app + "\\plugin32", "a.8bf|b.8bf");
    MakeFolder(temp / "d1");
    const std::string log = app + "\\install.log";
    // The earlier log holds one line this run has nothing to do with and one line, d1\\b.8bf, that
    // this run copies again.
    const std::string earlier = "C:\\Windows\\win.ini\r\n" + temp / "d1\\b.8bf" + "\r\n";
    WriteWholeFile(log, earlier);
    RecordRemoval record{RecordPathFor(log.c_str()).str()};
    CStringArray folders;
    folders.Add((temp / "d1").c_str());

    InstallResult result = InstallPayload({.logPath = log.c_str(),
                                           .exeFolder = app.c_str(),
                                           .folders32 = folders,
                                           .isWow64 = false,
                                           .folders64 = folders});

    // A zero recordError and a recordPath equal to RecordPathFor's show the record went where the
    // cleanup looks.
    EXPECT_EQ(0u, result.recordError);
    EXPECT_EQ(record.path, result.recordPath.str());
    const std::vector<std::string> order = SearchOrder(app + "\\plugin32");
    ASSERT_EQ(2u, order.size());
    std::string copied;
    for (const std::string& name : order)
        copied += temp / "d1\\" + name + "\r\n";
    // The record names both copies in search order, b.8bf included although the log already held
    // it, and leaves out the win.ini line.
    EXPECT_EQ(copied, ReadBytes(record.path).value_or("<missing>"));
    // The log gains only a.8bf, because b.8bf's line was already there.
    EXPECT_EQ(earlier + temp / "d1\\a.8bf" + "\r\n", ReadBytes(log).value_or("<missing>"));
    EXPECT_TRUE(InstallWarningText(result, log.c_str()).IsEmpty());
}

// One record per log, whatever way its path is written; another folder's log has its own.
TEST(InstallRecord, PathFollowsTheLogNotItsSpelling) {
    TempFolder temp;
    MakeFolder(temp / "Kit");
    MakeFolder(temp / "Other");
    const std::string record = RecordPathFor((temp / "Kit\\install.log").c_str()).str();
    // The record lies directly inside RecordFolder, one backslash after its path.
    ASSERT_EQ(RecordFolder().str() + "\\", record.substr(0, RecordFolder().GetLength() + 1));
    // Neither letter case nor a ".." level changes the record; only a log in a different folder
    // does.
    EXPECT_EQ(record, RecordPathFor((temp / "KIT\\INSTALL.LOG").c_str()).str());
    EXPECT_EQ(record, RecordPathFor((temp / "Other\\..\\Kit\\install.log").c_str()).str());
    EXPECT_NE(record, RecordPathFor((temp / "Other\\install.log").c_str()).str());
}

// Seven files into one missing folder: every copy fails with ERROR_PATH_NOT_FOUND, the result
// keeps the first five, and the text counts all seven.
TEST(InstallWarning, CountsTheFailuresAndNamesTheFirstFive) {
    TempFolder temp;
    MakeFolder(temp / "app");
    MakeFolder(temp / "app\\plugin32");
    for (int i = 1; i <= 7; ++i)
        WriteWholeFile(temp / ("app\\plugin32\\f" + std::to_string(i) + ".8bf"), "payload");
    CStringArray folders;
    folders.Add((temp / "missing").c_str());
    const std::string log = temp / "app\\install.log";

    RecordRemoval record{RecordPathFor(log.c_str()).str()};
    InstallResult result = InstallPayload({.logPath = log.c_str(),
                                           .exeFolder = (temp / "app").c_str(),
                                           .folders32 = folders,
                                           .isWow64 = false,
                                           .folders64 = folders});

    EXPECT_EQ(7, result.copiesAttempted);
    EXPECT_EQ(7, result.copiesFailed);
    ASSERT_EQ(5u, result.firstFailures.size());
    std::string logged = ReadBytes(log).value_or("");
    std::string text = InstallWarningText(result, log.c_str()).str();
    EXPECT_EQ(0u, text.find("7 of 7 plug-in files could not be copied:\n"));
    for (size_t i = 0; i < 7; ++i) {
        // The log names each failed destination too, in the order the copies were tried, so each
        // pass takes the next line as the i-th failure.
        size_t end = logged.find("\r\n");
        ASSERT_NE(std::string::npos, end);
        std::string destination = logged.substr(0, end);
        // How the text names a failure: the destination on one line, then the system's reason on
        // the next after four spaces.
        std::string named = "\n" + destination + "\n    " + Reason(ERROR_PATH_NOT_FOUND);
        // The first five in the order they were tried, with the system's reason.
        if (i < 5) {
            EXPECT_EQ(destination, result.firstFailures[i].destination.str());
            EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), result.firstFailures[i].error);
            EXPECT_NE(std::string::npos, text.find(named)) << destination;
        } else {
            EXPECT_EQ(std::string::npos, text.find(destination)) << destination;
        }
        // Drops the line just read and its "\r\n".
        logged.erase(0, end + 2);
    }
    // 7 − 5 = 2 failures are counted but not named.
    EXPECT_NE(std::string::npos, text.find("and 2 more."));
    // With a complete log, the text says nothing about Un-Install.
    EXPECT_EQ(std::string::npos, text.find("Un-Install"));
}

// The log on a small volume that fills up during the install (scripts/test.sh mounts one when it
// runs as root and names its drive in QV_SMALL_VOLUME): the log keeps whole lines only, and every
// installed file it does not name is counted, and the first few named, in the warning.
TEST(InstallLogWrite, VolumeRunningFullKeepsWholeLinesAndTellsWhatTheLogMisses) {
    const char* volume = std::getenv("QV_SMALL_VOLUME");
    if (!volume || !*volume)
        GTEST_SKIP() << "no small volume: scripts/test.sh mounts one when run as root";
    TempFolder temp;
    // The app folder, and with it the log, lies on the small volume. The destinations lie under
    // temp and every copy must succeed, so only the log runs out of room.
    const std::string app = std::string(volume) + "\\app" + std::to_string(::GetCurrentProcessId());
    // Removes the app folder, filler included, at the end, so the volume gets its space back.
    struct Cleanup {
        std::string folder;
        ~Cleanup() { RemoveTree(folder); }
    } cleanup{app};
    MakeFolder(app);
    MakeFolder(app + "\\plugin32");
    for (int i = 10; i < 22; ++i)
        WriteWholeFile(app + "\\plugin32\\f" + std::to_string(i) + ".8bf", "payload");
    // Destinations with long names, so that the lines outgrow what is left of the volume.
    CStringArray folders;
    // Four destination folders with 120-character names, times twelve files, give the 48 copies
    // attempted.
    for (char c : {'a', 'b', 'c', 'd'}) {
        const std::string folder = temp / std::string(120, c);
        MakeFolder(folder);
        folders.Add(folder.c_str());
    }
    // Leave one page of the volume free.
    ULARGE_INTEGER available = {};
    ASSERT_TRUE(::GetDiskFreeSpaceExA((std::string(volume) + "\\").c_str(), &available, nullptr, nullptr));
    ASSERT_GT(available.QuadPart, 4096u);
    // The filler takes all but 4096 bytes, and the next check asserts that exactly that much is
    // left.
    WriteWholeFile(app + "\\filler", std::string(static_cast<size_t>(available.QuadPart - 4096), 'x'));
    ASSERT_TRUE(::GetDiskFreeSpaceExA((std::string(volume) + "\\").c_str(), &available, nullptr, nullptr));
    ASSERT_EQ(4096u, available.QuadPart);
    const std::string log = app + "\\install.log";

    RecordRemoval record{RecordPathFor(log.c_str()).str()};
    InstallResult result = InstallPayload({.logPath = log.c_str(),
                                           .exeFolder = app.c_str(),
                                           .folders32 = folders,
                                           .isWow64 = false,
                                           .folders64 = folders});

    EXPECT_TRUE(result.logOpened);
    EXPECT_EQ(0, result.copiesFailed);
    EXPECT_EQ(48, result.copiesAttempted);
    ASSERT_TRUE(result.logIncomplete);
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), result.logWriteError);
    // Whole lines only, each a destination, in the order of the install.
    const std::string written = ReadBytes(log).value_or("<missing>");
    ASSERT_FALSE(written.empty());
    ASSERT_EQ("\r\n", written.substr(written.size() - 2));
    std::vector<std::string> logged;
    // Splits at each "\r\n"; the check just above makes sure no partial line follows the last one.
    for (size_t start = 0, end; (end = written.find("\r\n", start)) != std::string::npos; start = end + 2)
        logged.push_back(written.substr(start, end - start));
    std::vector<std::string> unnamed;
    for (int f = 0; f < folders.GetSize(); ++f) {
        for (int i = 10; i < 22; ++i) {
            const std::string destination = folders[f].str() + "\\f" + std::to_string(i) + ".8bf";
            ASSERT_TRUE(Exists(destination)) << destination;
            // The test expects folder by folder, then files f10 to f21 within each: for the second
            // folder and f13, index is 1 × 12 + 13 − 10 = 15.
            const size_t index = static_cast<size_t>(f * 12 + i - 10);
            // Destinations past the last logged line are the ones the warning must count.
            if (index < logged.size())
                EXPECT_EQ(destination, logged[index]);
            else
                unnamed.push_back(destination);
        }
    }
    ASSERT_FALSE(unnamed.empty()) << "the volume did not fill";
    EXPECT_EQ(static_cast<int>(unnamed.size()), result.copiesUnrecorded);
    const std::string text = InstallWarningText(result, log.c_str()).str();
    // The whole warning: the log path, the reason, the count of unnamed files, the first five of
    // them in install order, then how many more.
    std::string expected = "The list of installed files could not be completed in\n" + log + "\n    " +
                           Reason(ERROR_DISK_FULL) + "\n\nIt does not name " + std::to_string(unnamed.size()) +
                           " installed files; Un-Install will not be able to remove them:\n";
    for (size_t i = 0; i < 5; ++i)
        expected += "\n" + unnamed[i];
    expected += "\n\nand " + std::to_string(unnamed.size() - 5) + " more.";
    EXPECT_EQ(expected, text);
}

// Built by hand: an incomplete log that still names all three copies says so. With one unnamed
// file the wording turns singular, and that file is listed with no "and more" line.
TEST(InstallWarning, IncompleteLogNamesWhatItMisses) {
    InstallResult result;
    result.logOpened = true;
    result.logIncomplete = true;
    result.logWriteError = ERROR_DISK_FULL;
    result.copiesAttempted = 3;
    const std::string head = "The list of installed files could not be completed in\nC:\\k\\install.log\n    " +
                             Reason(ERROR_DISK_FULL) + "\n\n";
    EXPECT_EQ(head + "It names every file that was installed.", InstallWarningText(result, "C:\\k\\install.log").str());
    result.copiesUnrecorded = 1;
    result.firstUnrecorded = {"C:\\p\\a.8bf"};
    EXPECT_EQ(head + "It does not name 1 installed file; Un-Install will not be able to remove it:\n\nC:\\p\\a.8bf",
              InstallWarningText(result, "C:\\k\\install.log").str());
}

// The log is held open, so it cannot be opened: logOpened is false with a sharing violation.
// Although the copy succeeded, the text names the log and the reason and says Un-Install cannot
// remove the installed files, with nothing about failed copies.
TEST(InstallWarning, LogThatCannotBeWrittenIsReportedEvenWhenEveryCopySucceeded) {
    TempFolder temp;
    MakeFolder(temp / "app");
    MakeFolder(temp / "app\\plugin32");
    MakeFolder(temp / "d1");
    WriteWholeFile(temp / "app\\plugin32\\a.8bf", "payload");
    const std::string log = temp / "app\\install.log";
    WriteWholeFile(log, "");
    InUse holder(log);
    ASSERT_TRUE(holder.held());
    CStringArray folders;
    folders.Add((temp / "d1").c_str());

    RecordRemoval record{RecordPathFor(log.c_str()).str()};
    InstallResult result = InstallPayload({.logPath = log.c_str(),
                                           .exeFolder = (temp / "app").c_str(),
                                           .folders32 = folders,
                                           .isWow64 = false,
                                           .folders64 = folders});

    EXPECT_FALSE(result.logOpened);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), result.logError);
    EXPECT_EQ(0, result.copiesFailed);
    std::string text = InstallWarningText(result, log.c_str()).str();
    EXPECT_EQ(std::string::npos, text.find("could not be copied"));
    EXPECT_NE(std::string::npos, text.find(log + "\n    " + Reason(ERROR_SHARING_VIOLATION)));
    EXPECT_NE(std::string::npos, text.find("Un-Install will not be able to remove the files that were installed."));
}

} // namespace
