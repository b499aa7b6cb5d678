// The uninstall against real files: what is removed, what stays, and install.log byte for byte.
#include "TestSupport.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/File.h"
#include "framework/FileSystem.h"
#include "install/InstallRecord.h"
#include "install/Uninstall.h"
#include "tests/support/FileTree.h"
#include "tests/support/HeldFile.h"
#include "tests/support/System.h"
#include "tests/support/TableText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WineHost.h"

namespace {

using namespace qvtest;

// A record that names exactly the lines of the log, as the install that wrote the log leaves it.
const char* const kAsTheLog = "<as the log>";

// Lists have "|" between their items; %T is the test folder, %D a file whose path is 1,000
// characters long.
struct UninstallCase {
    const char* name;
    // Folders, then files, made before: writable, read-only, or held open by another program.
    const char* folders = "";
    const char* files = "";
    const char* readOnlyFiles = "";
    const char* filesInUse = "";
    const char* log = nullptr;            // null: no log
    const char* record = kAsTheLog;       // the protected record of the log; null: none
    const char* expectedLog = nullptr;    // null: the log is gone afterwards
    const char* expectedRecord = nullptr; // null: the record is gone afterwards
    const char* kept = "";                // paths that must still exist
    const char* removed = "";             // paths that must be gone
    bool warns = false;
};

// A file at a path of exactly the given length, in folders made for it under the root.
std::string DeepFile(const std::string& root, size_t length) {
    std::string folder = root;
    while (folder.size() + 101 + 20 < length) {
        folder += "\\" + std::string(100, 'd');
        MakeFolder(folder);
    }
    std::string name = "f" + std::string(length - folder.size() - 1 - 5, 'n') + ".8bf";
    return folder + "\\" + name;
}

std::string ExpandAll(const char* text, const std::string& root, const std::string& deep) {
    std::string result = Expand(text, root);
    for (size_t at; (at = result.find("%D")) != std::string::npos;)
        result.replace(at, 2, deep);
    return result;
}

// The protected record of a log, written as the install that wrote the log leaves it (or not at
// all for a null text), and removed with whatever the test left in it.
class Record {
public:
    Record(const std::string& log, const char* text) : m_path(RecordPathFor(log.c_str()).str()) {
        DWORD error = 0;
        m_ready = !m_path.empty() && PrepareRecordFolder(&error);
        if (m_ready && text)
            WriteWholeFile(m_path, text);
    }
    ~Record() { ::DeleteFileA(m_path.c_str()); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    bool Ready() const { return m_ready; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    bool m_ready = false;
};

void PrintTo(const UninstallCase& c, std::ostream* os) { *os << c.name; }

class UninstallTable : public ::testing::TestWithParam<UninstallCase> {};

TEST_P(UninstallTable, RemovesWhatTheLogLists) {
    const UninstallCase& c = GetParam();
    TempFolder temp;
    const std::string deep = DeepFile(temp.path(), 1000);
    ASSERT_EQ(1000u, deep.size());
    for (const std::string& folder : Split(c.folders))
        MakeFolder(ExpandAll(folder.c_str(), temp.path(), deep));
    auto make = [&](const std::string& listed) {
        const std::string file = ExpandAll(listed.c_str(), temp.path(), deep);
        WriteWholeFile(file, "plug-in");
        return file;
    };
    for (const std::string& listed : Split(c.files)) {
        const std::string file = make(listed);
        ASSERT_TRUE(Exists(file)) << file;
    }
    for (const std::string& listed : Split(c.readOnlyFiles)) {
        const std::string file = make(listed);
        ASSERT_TRUE(Exists(file)) << file;
        ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
    }
    std::vector<std::unique_ptr<InUse>> holders;
    for (const std::string& listed : Split(c.filesInUse)) {
        const std::string file = make(listed);
        ASSERT_TRUE(Exists(file)) << file;
        holders.push_back(std::make_unique<InUse>(file));
        ASSERT_TRUE(holders.back()->held());
    }
    const std::string log = temp / "install.log";
    if (c.log)
        WriteWholeFile(log, ExpandAll(c.log, temp.path(), deep));
    const std::string recordText =
        c.record ? ExpandAll(c.record == kAsTheLog ? c.log : c.record, temp.path(), deep) : "";
    Record recordFile(log, c.record ? recordText.c_str() : nullptr);
    ASSERT_TRUE(recordFile.Ready());
    const std::string& record = recordFile.Path();

    UninstallResult result;
    {
        // Lines that are not absolute would be taken relative to the current folder.
        CurrentFolder current(temp.path());
        result = UninstallFiles(log.c_str());
    }
    holders.clear();

    std::optional<std::string> left = ReadBytes(log);
    if (c.expectedLog) {
        ASSERT_TRUE(left.has_value()) << "the log is gone";
        EXPECT_EQ(ExpandAll(c.expectedLog, temp.path(), deep), *left);
    } else {
        EXPECT_FALSE(left.has_value()) << "log left: " << left.value_or("");
    }
    std::optional<std::string> recordLeft = ReadBytes(record);
    if (c.expectedRecord)
        EXPECT_EQ(ExpandAll(c.expectedRecord, temp.path(), deep), recordLeft.value_or("<missing>"));
    else
        EXPECT_FALSE(recordLeft.has_value()) << "record left: " << recordLeft.value_or("");
    for (const std::string& path : Split(c.kept))
        EXPECT_TRUE(Exists(ExpandAll(path.c_str(), temp.path(), deep))) << path;
    for (const std::string& path : Split(c.removed))
        EXPECT_FALSE(Exists(ExpandAll(path.c_str(), temp.path(), deep))) << path;
    EXPECT_FALSE(result.error.has_value());
    EXPECT_EQ(0u, result.openError);
    EXPECT_EQ(c.warns, !UninstallWarningText(result, log.c_str()).IsEmpty());
    // No temporary file is left beside the log.
    std::vector<std::string> besides;
    WIN32_FIND_DATAA entry;
    HANDLE find = ::FindFirstFileA((log + ".*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (std::string(entry.cFileName) != "install.log")
                besides.push_back(entry.cFileName);
        } while (::FindNextFileA(find, &entry));
        ::FindClose(find);
    }
    EXPECT_TRUE(besides.empty()) << besides.front();
}

const UninstallCase kCases[] = {
    {.name = "NoLogRemovesNothing", .files = "%T\\a.8bf", .record = nullptr, .kept = "%T\\a.8bf"},
    {.name = "EmptyLogIsRemoved", .files = "%T\\a.8bf", .log = "", .kept = "%T\\a.8bf"},
    {.name = "MissingFileInTheMiddle",
     .files = "%T\\a.8bf|%T\\c.8bf",
     .log = "%T\\a.8bf\r\n%T\\b.8bf\r\n%T\\c.8bf\r\n",
     .removed = "%T\\a.8bf|%T\\c.8bf"},
    {.name = "EmptyLineCostsNothing",
     .files = "%T\\a.8bf|%T\\c.8bf",
     .log = "%T\\a.8bf\r\n\r\n%T\\c.8bf\r\n",
     .removed = "%T\\a.8bf|%T\\c.8bf"},
    {.name = "LastLineWithoutLineEnd",
     .files = "%T\\a.8bf|%T\\c.8bf",
     .log = "%T\\a.8bf\r\n%T\\c.8bf",
     .removed = "%T\\a.8bf|%T\\c.8bf"},
    {.name = "LineFeedOnly",
     .files = "%T\\a.8bf|%T\\c.8bf",
     .log = "%T\\a.8bf\n%T\\c.8bf\n",
     .removed = "%T\\a.8bf|%T\\c.8bf"},
    {.name = "LineOf1000CharactersNamingARealFile",
     .files = "%D|%T\\a.8bf",
     .log = "%T\\a.8bf\r\n%D\r\n",
     .removed = "%D|%T\\a.8bf"},
    {.name = "TwoIdenticalLines", .files = "%T\\a.8bf", .log = "%T\\a.8bf\r\n%T\\a.8bf\r\n", .removed = "%T\\a.8bf"},
    {.name = "ReadOnlyFileStaysAndKeepsItsLine",
     .files = "%T\\a.8bf|%T\\c.8bf",
     .readOnlyFiles = "%T\\ro.8bf",
     .log = "%T\\a.8bf\r\n%T\\ro.8bf\r\n%T\\c.8bf\r\n",
     .expectedLog = "%T\\ro.8bf\r\n",
     .expectedRecord = "%T\\ro.8bf\r\n",
     .kept = "%T\\ro.8bf",
     .removed = "%T\\a.8bf|%T\\c.8bf",
     .warns = true},
    {.name = "FileInUseStaysAndKeepsItsLine",
     .files = "%T\\a.8bf|%T\\c.8bf",
     .filesInUse = "%T\\held.8bf",
     .log = "%T\\a.8bf\r\n%T\\held.8bf\r\n%T\\c.8bf\r\n",
     .expectedLog = "%T\\held.8bf\r\n",
     .expectedRecord = "%T\\held.8bf\r\n",
     .kept = "%T\\held.8bf",
     .removed = "%T\\a.8bf|%T\\c.8bf",
     .warns = true},
    // Only "not found" means gone: a share that cannot be reached may still hold the file.
    {.name = "UnreachableShareKeepsItsLine",
     .files = "%T\\a.8bf",
     .log = "\\\\qv-no-such-host\\share\\a.8bf\r\n%T\\a.8bf\r\n",
     .expectedLog = "\\\\qv-no-such-host\\share\\a.8bf\r\n",
     .expectedRecord = "\\\\qv-no-such-host\\share\\a.8bf\r\n",
     .removed = "%T\\a.8bf",
     .warns = true},
    {.name = "MissingFolderOnTheWayIsGone",
     .files = "%T\\a.8bf",
     .log = "%T\\nofolder\\b.8bf\r\n%T\\a.8bf\r\n",
     .removed = "%T\\a.8bf"},
    {.name = "OnlyTheLinesOfRemainingFilesStayInOrder",
     .files = "%T\\a.8bf",
     .readOnlyFiles = "%T\\ro.8bf",
     .filesInUse = "%T\\held.8bf",
     .log = "%T\\held.8bf\r\n\r\n%T\\missing.8bf\r\n%T\\a.8bf\r\n%T\\ro.8bf\n%T\\ro.8bf",
     .expectedLog = "%T\\held.8bf\r\n%T\\ro.8bf\r\n%T\\ro.8bf\r\n",
     .expectedRecord = "%T\\held.8bf\r\n%T\\ro.8bf\r\n%T\\ro.8bf\r\n",
     .kept = "%T\\held.8bf|%T\\ro.8bf",
     .removed = "%T\\a.8bf",
     .warns = true},
};

// Lines that this kit folder's record does not name, or that no install writes, are left alone
// (and named in the warning) while their file is there; the record keeps only what it named.
const UninstallCase kUntrustedCases[] = {
    {.name = "LineAddedByHandIsLeftAlone",
     .files = "%T\\a.8bf|%T\\mine.txt",
     .log = "%T\\a.8bf\r\n%T\\mine.txt\r\n",
     .record = "%T\\a.8bf\r\n",
     .expectedLog = "%T\\mine.txt\r\n",
     .kept = "%T\\mine.txt",
     .removed = "%T\\a.8bf",
     .warns = true},
    {.name = "SystemFileAddedByHandIsLeftAlone",
     .folders = "%T\\etc",
     .files = "%T\\etc\\hosts",
     .log = "%T\\etc\\hosts\r\n",
     .record = "",
     .expectedLog = "%T\\etc\\hosts\r\n",
     .kept = "%T\\etc\\hosts",
     .warns = true},
    {.name = "UnrecordedLineOfAMissingFileIsDropped",
     .files = "%T\\a.8bf",
     .log = "%T\\gone.txt\r\n%T\\a.8bf\r\n",
     .record = "%T\\a.8bf\r\n",
     .removed = "%T\\a.8bf"},
    {.name = "NoRecordTrustsNothing",
     .files = "%T\\a.8bf",
     .log = "%T\\a.8bf\r\n",
     .record = nullptr,
     .expectedLog = "%T\\a.8bf\r\n",
     .kept = "%T\\a.8bf",
     .warns = true},
    // Recorded or not, these forms are refused.
    {.name = "DotDotClimbsOutOfTheFolder",
     .folders = "%T\\p",
     .files = "%T\\victim.txt",
     .log = "%T\\p\\..\\victim.txt\r\n",
     .expectedLog = "%T\\p\\..\\victim.txt\r\n",
     .expectedRecord = nullptr,
     .kept = "%T\\victim.txt",
     .warns = true},
    {.name = "TrailingBlankAndDot",
     .files = "%T\\a.8bf",
     .log = "%T\\a.8bf \r\n%T\\a.8bf.\r\n",
     .expectedLog = "%T\\a.8bf \r\n%T\\a.8bf.\r\n",
     .kept = "%T\\a.8bf",
     .warns = true},
    {.name = "RelativeLine",
     .files = "%T\\rel.8bf",
     .log = "rel.8bf\r\n",
     .expectedLog = "rel.8bf\r\n",
     .kept = "%T\\rel.8bf",
     .warns = true},
    {.name = "DeviceNamespaces",
     .files = "%T\\a.8bf",
     .log = "\\\\?\\%T\\a.8bf\r\n\\\\.\\%T\\a.8bf\r\n",
     .expectedLog = "\\\\?\\%T\\a.8bf\r\n\\\\.\\%T\\a.8bf\r\n",
     .kept = "%T\\a.8bf",
     .warns = true},
    {.name = "ReservedDeviceNames",
     .log = "%T\\CON\r\n%T\\d\\NUL.txt\r\n%T\\com1.8bf\r\n",
     .expectedLog = "%T\\CON\r\n%T\\d\\NUL.txt\r\n%T\\com1.8bf\r\n",
     .warns = true},
    {.name = "AlternateDataStream",
     .files = "%T\\x.8bf",
     .log = "%T\\x.8bf:s\r\n",
     .expectedLog = "%T\\x.8bf:s\r\n",
     .kept = "%T\\x.8bf",
     .warns = true},
    {.name = "FolderLine",
     .folders = "%T\\d1",
     .files = "%T\\a.8bf",
     .log = "%T\\d1\r\n%T\\a.8bf\r\n",
     .expectedLog = "%T\\d1\r\n",
     .kept = "%T\\d1",
     .removed = "%T\\a.8bf",
     .warns = true},
};
std::string CaseName(const ::testing::TestParamInfo<UninstallCase>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Uninstall, UninstallTable, ::testing::ValuesIn(kCases), CaseName);
INSTANTIATE_TEST_SUITE_P(UninstallUntrusted, UninstallTable, ::testing::ValuesIn(kUntrustedCases), CaseName);

TEST(Uninstall, ReadsTheLogAsItIsWhenCalled) {
    TempFolder temp;
    const std::string log = temp / "install.log";
    WriteWholeFile(temp / "shown.8bf", "plug-in");
    WriteWholeFile(temp / "added.8bf", "plug-in");
    // What the dialog lists when it opens...
    WriteWholeFile(log, temp / "shown.8bf" + "\r\n");
    const std::string installed = temp / "shown.8bf" + "\r\n" + temp / "added.8bf" + "\r\n";
    Record record(log, installed.c_str());
    std::vector<std::string> listed;
    {
        CStdioFile reader;
        ASSERT_TRUE(reader.Open(log.c_str(), CStdioFile::modeRead | CStdioFile::typeText));
        CString line;
        while (reader.ReadString(line))
            listed.push_back(line.str());
    }
    ASSERT_EQ(std::vector<std::string>{temp / "shown.8bf"}, listed);
    // ...then the log changes on the disk before the click.
    WriteWholeFile(log, temp / "added.8bf" + "\r\n");

    UninstallResult result = UninstallFiles(log.c_str());

    EXPECT_TRUE(Exists(temp / "shown.8bf"));
    EXPECT_FALSE(Exists(temp / "added.8bf"));
    EXPECT_FALSE(Exists(log));
    EXPECT_TRUE(result.logRemoved);
}

TEST(Uninstall, WarningNamesTheRemainingFilesAndAsksToRunAgain) {
    TempFolder temp;
    std::string logText;
    std::vector<std::unique_ptr<InUse>> holders;
    for (int i = 1; i <= 12; ++i) {
        std::string file = temp / ("held" + std::to_string(i) + ".8bf");
        WriteWholeFile(file, "plug-in");
        holders.push_back(std::make_unique<InUse>(file));
        logText += file + "\r\n";
    }
    WriteWholeFile(temp / "install.log", logText);
    Record record(temp / "install.log", logText.c_str());

    UninstallResult result = UninstallFiles((temp / "install.log").c_str());
    holders.clear();

    ASSERT_EQ(12, result.remaining.GetSize());
    EXPECT_EQ(logText, ReadBytes(temp / "install.log").value_or("<missing>"));
    std::string text = UninstallWarningText(result, (temp / "install.log").c_str()).str();
    for (int i = 1; i <= 10; ++i)
        EXPECT_NE(std::string::npos, text.find(temp / ("held" + std::to_string(i) + ".8bf\n"))) << i;
    EXPECT_EQ(std::string::npos, text.find("held11.8bf"));
    EXPECT_NE(std::string::npos, text.find("and 2 more."));
    EXPECT_NE(std::string::npos, text.find("run Un-Install again"));

    // Once the files are free, the next run removes them and the log.
    UninstallResult again = UninstallFiles((temp / "install.log").c_str());
    EXPECT_EQ(0, again.remaining.GetSize());
    EXPECT_FALSE(Exists(temp / "held1.8bf"));
    EXPECT_FALSE(Exists(temp / "install.log"));
}

// A log held by another program is not a log that is missing: the user is told, and nothing is
// removed or lost.
TEST(Uninstall, LogThatCannotBeOpenedIsToldAndKeptWhole) {
    TempFolder temp;
    WriteWholeFile(temp / "a.8bf", "plug-in");
    const std::string log = temp / "install.log";
    const std::string logText = temp / "a.8bf" + "\r\n";
    WriteWholeFile(log, logText);
    UninstallResult result;
    {
        InUse holder(log);
        ASSERT_TRUE(holder.held());
        result = UninstallFiles(log.c_str());
    }

    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), result.openError);
    EXPECT_FALSE(result.logOpened);
    EXPECT_TRUE(Exists(temp / "a.8bf"));
    EXPECT_EQ(logText, ReadBytes(log).value_or("<missing>"));
    EXPECT_EQ("The list of installed files could not be opened:\n" + log + "\n    " + Reason(ERROR_SHARING_VIOLATION) +
                  "\n\nNothing was removed. Please close the program that holds this file and run Un-Install again.",
              UninstallWarningText(result, log.c_str()).str());

    // A log that is not there at all is nothing to do, and nothing to tell.
    UninstallResult none = UninstallFiles((temp / "none.log").c_str());
    EXPECT_EQ(0u, none.openError);
    EXPECT_TRUE(UninstallWarningText(none, (temp / "none.log").c_str()).IsEmpty());
}

// A folder the user may not look into hides whether its files are still there: their lines stay.
TEST(Uninstall, FileInAFolderWithoutListRightsKeepsItsLine) {
    TempFolder temp;
    MakeFolder(temp / "closed");
    WriteWholeFile(temp / "closed\\a.8bf", "plug-in");
    WriteWholeFile(temp / "b.8bf", "plug-in");
    const std::string log = temp / "install.log";
    const std::string logText = temp / "closed\\a.8bf" + "\r\n" + temp / "b.8bf" + "\r\n";
    WriteWholeFile(log, logText);
    Record record(log, logText.c_str());
    const std::string inside = temp / "closed\\a.8bf";
    // The Unix chmod, since Wine keeps no access list; it hands back no process, so wait for its effect.
    auto setMode = [&](const char* mode) {
        return StartUnixProgram("Z:\\bin\\chmod",
                                std::string("chmod ") + mode + " \"" + UnixPathOf(temp / "closed") + "\"");
    };
    auto denied = [&] {
        return ::GetFileAttributesA(inside.c_str()) == INVALID_FILE_ATTRIBUTES &&
               ::GetLastError() == ERROR_ACCESS_DENIED;
    };
    ASSERT_TRUE(setMode("000"));
    bool closed = false;
    for (int i = 0; i < 200 && !(closed = denied()); ++i)
        ::Sleep(50);
    if (!closed) {
        setMode("755");
        GTEST_SKIP() << "the folder's rights are not enforced here (the tests run as root)";
    }

    UninstallResult result = UninstallFiles(log.c_str());
    ASSERT_TRUE(setMode("755"));
    for (int i = 0; i < 200 && denied(); ++i)
        ::Sleep(50);

    EXPECT_EQ(temp / "closed\\a.8bf" + "\r\n", ReadBytes(log).value_or("<missing>"));
    EXPECT_TRUE(Exists(temp / "closed\\a.8bf"));
    EXPECT_FALSE(Exists(temp / "b.8bf"));
    EXPECT_FALSE(UninstallWarningText(result, log.c_str()).IsEmpty());
}

// A log that fails part-way through: the reader gets its lines from a pipe whose writer has gone
// before the last line ends, while install.log itself lies on the disk.
TEST(Uninstall, ReadErrorStopsTheRunAndKeepsTheLog) {
    TempFolder temp;
    WriteWholeFile(temp / "a.8bf", "plug-in");
    WriteWholeFile(temp / "c.8bf", "plug-in");
    const std::string logText = temp / "a.8bf" + "\r\n" + temp / "c.8bf";
    const std::string log = temp / "install.log";
    WriteWholeFile(log, logText);
    Record record(log, logText.c_str());
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(::CreatePipe(&readEnd, &writeEnd, nullptr, 65536));
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(writeEnd, logText.data(), static_cast<DWORD>(logText.size()), &written, nullptr));
    ::CloseHandle(writeEnd);
    CStdioFile reader;
    reader.Attach(readEnd, log.c_str());

    UninstallResult result = UninstallListedFiles(reader, log.c_str());

    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(log, result.error->m_strFileName.str());
    EXPECT_EQ("An unknown error occurred while accessing " + log + ".", result.error->GetErrorMessage().str());
    EXPECT_FALSE(Exists(temp / "a.8bf"));
    EXPECT_TRUE(Exists(temp / "c.8bf"));
    EXPECT_FALSE(result.logRemoved);
    EXPECT_FALSE(result.logRewritten);
    EXPECT_EQ(logText, ReadBytes(log).value_or("<missing>"));
    EXPECT_FALSE(Exists(log + ".tmp"));
    // The file error box is the only message.
    EXPECT_TRUE(UninstallWarningText(result, log.c_str()).IsEmpty());

    // Run again, the log names a removed file and one still there: both lines are done with.
    UninstallResult again = UninstallFiles(log.c_str());
    EXPECT_FALSE(again.error.has_value());
    EXPECT_FALSE(Exists(temp / "c.8bf"));
    EXPECT_FALSE(Exists(log));
    EXPECT_FALSE(Exists(record.Path()));
}

TEST(RemovablePath, Table) {
    struct Case {
        const char* line;
        bool removable;
    };
    const Case cases[] = {
        {"C:\\p\\a.8bf", true},
        {"z:\\a.8bf", true},
        {"C:\\p\\\\a.8bf", true},
        {"C:\\p/\\a.8bf", true},
        {"\\\\srv\\share\\a.8bf", true},
        {"C:\\p\\x.y.8bf", true},
        {"", false},
        {"a.8bf", false},
        {"\\p\\a.8bf", false},
        {"C:a.8bf", false},
        {"C:\\", false},
        {"C:\\p\\", false},
        {"C:\\p\\..\\a.8bf", false},
        {"C:\\p\\.\\a.8bf", false},
        {"C:\\p/../a.8bf", false},
        {"C:\\p\\a.8bf ", false},
        {"C:\\p\\a.8bf.", false},
        {"C:\\p \\a.8bf", false},
        {"C:\\p\\a.8bf:s", false},
        {"C:\\p\\a.8bf::$DATA", false},
        {"\\\\?\\C:\\a.8bf", false},
        {"\\\\.\\C:\\a.8bf", false},
        {"\\\\srv\\a.8bf", false},
        {"\\\\srv\\\\a.8bf", false},
        {"\\\\\\share\\a.8bf", false},
        {"C:\\CON", false},
        {"C:\\p\\nul.txt", false},
        {"C:\\LPT9\\a.8bf", false},
        {"C:\\p\\COM1 .8bf", false},
        {"C:\\p\\CONSOLE.8bf", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.removable, IsRemovablePath(c.line)) << c.line;
}

TEST(RemovablePath, DoubleByteTrailBytesAreNotSeparators) {
    ASSERT_DOUBLE_BYTE_CODE_PAGE();
    // 0x95 0x5C is one character whose second byte is no backslash: the path does not end in one.
    EXPECT_TRUE(IsRemovablePath("C:\\p\\\x95\x5C"));
}

} // namespace
