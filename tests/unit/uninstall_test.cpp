// The uninstall against real files: what is removed, what stays, and install.log byte for byte.
#include "TestSupport.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/File.h"
#include "install/PathOps.h"
#include "install/Uninstall.h"
#include "discovery_registry.h"
#include "install_test_support.h"

namespace {

using namespace qvtest;

struct UninstallCase {
    const char* name;
    // Files made before, "|" between them: "r:" read-only, "u:" held open by another handle,
    // "d:" a folder. %T is the test folder, %D a file whose path is 1,000 characters long.
    const char* files;
    const char* log;         // null: no log
    const char* expectedLog; // null: the log is gone afterwards
    const char* kept;        // paths that must still exist
    const char* removed;     // paths that must be gone
    bool warns;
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

class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder) {
        char saved[MAX_PATH];
        ::GetCurrentDirectoryA(MAX_PATH, saved);
        m_saved = saved;
        ::SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentFolder() { ::SetCurrentDirectoryA(m_saved.c_str()); }

private:
    std::string m_saved;
};

void PrintTo(const UninstallCase& c, std::ostream* os) { *os << c.name; }

class UninstallTable : public ::testing::TestWithParam<UninstallCase> {};

TEST_P(UninstallTable, RemovesWhatTheLogLists) {
    const UninstallCase& c = GetParam();
    TempFolder temp;
    const std::string deep = DeepFile(temp.path(), 1000);
    ASSERT_EQ(1000u, deep.size());
    std::vector<std::unique_ptr<InUse>> holders;
    for (std::string file : Split(c.files)) {
        char kind = file.size() > 2 && file[1] == ':' ? file[0] : 0;
        file = ExpandAll(kind ? file.substr(2).c_str() : file.c_str(), temp.path(), deep);
        if (kind == 'd') {
            MakeFolder(file);
            continue;
        }
        WriteBytes(file, "plug-in");
        ASSERT_TRUE(Exists(file)) << file;
        if (kind == 'r')
            ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
        if (kind == 'u') {
            holders.push_back(std::make_unique<InUse>(file));
            ASSERT_TRUE(holders.back()->held());
        }
    }
    const std::string log = temp / "install.log";
    if (c.log)
        WriteBytes(log, ExpandAll(c.log, temp.path(), deep));

    UninstallResult result;
    {
        // Lines that are not absolute are taken relative to the current folder.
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
    for (const std::string& path : Split(c.kept))
        EXPECT_TRUE(Exists(ExpandAll(path.c_str(), temp.path(), deep))) << path;
    for (const std::string& path : Split(c.removed))
        EXPECT_FALSE(Exists(ExpandAll(path.c_str(), temp.path(), deep))) << path;
    EXPECT_FALSE(result.error.has_value());
    EXPECT_FALSE(Exists(log + ".tmp"));
    EXPECT_EQ(c.warns, !UninstallWarningText(result, log.c_str()).IsEmpty());
}

// clang-format off
const UninstallCase kCases[] = {
    {"NoLogRemovesNothing", "%T\\a.8bf", nullptr, nullptr, "%T\\a.8bf", "", false},
    {"EmptyLogIsRemoved", "%T\\a.8bf", "", nullptr, "%T\\a.8bf", "", false},
    {"MissingFileInTheMiddle", "%T\\a.8bf|%T\\c.8bf", "%T\\a.8bf\r\n%T\\b.8bf\r\n%T\\c.8bf\r\n", nullptr, "",
     "%T\\a.8bf|%T\\c.8bf", false},
    {"EmptyLineCostsNothing", "%T\\a.8bf|%T\\c.8bf", "%T\\a.8bf\r\n\r\n%T\\c.8bf\r\n", nullptr, "",
     "%T\\a.8bf|%T\\c.8bf", false},
    {"LastLineWithoutLineEnd", "%T\\a.8bf|%T\\c.8bf", "%T\\a.8bf\r\n%T\\c.8bf", nullptr, "",
     "%T\\a.8bf|%T\\c.8bf", false},
    {"LineFeedOnly", "%T\\a.8bf|%T\\c.8bf", "%T\\a.8bf\n%T\\c.8bf\n", nullptr, "", "%T\\a.8bf|%T\\c.8bf",
     false},
    {"LineOf1000CharactersNamingARealFile", "%D|%T\\a.8bf", "%T\\a.8bf\r\n%D\r\n", nullptr, "", "%D|%T\\a.8bf",
     false},
    {"TwoIdenticalLines", "%T\\a.8bf", "%T\\a.8bf\r\n%T\\a.8bf\r\n", nullptr, "", "%T\\a.8bf", false},
    {"RelativeLineIsTakenFromTheCurrentFolder", "%T\\rel.8bf", "rel.8bf\r\n", nullptr, "", "%T\\rel.8bf", false},
    {"FolderLineIsDroppedAndTheFolderKept", "d:%T\\d1|%T\\a.8bf", "%T\\d1\r\n%T\\a.8bf\r\n", nullptr, "%T\\d1",
     "%T\\a.8bf", false},
    {"ReadOnlyFileStaysAndKeepsItsLine", "%T\\a.8bf|r:%T\\ro.8bf|%T\\c.8bf",
     "%T\\a.8bf\r\n%T\\ro.8bf\r\n%T\\c.8bf\r\n", "%T\\ro.8bf\r\n", "%T\\ro.8bf", "%T\\a.8bf|%T\\c.8bf", true},
    {"FileInUseStaysAndKeepsItsLine", "%T\\a.8bf|u:%T\\held.8bf|%T\\c.8bf",
     "%T\\a.8bf\r\n%T\\held.8bf\r\n%T\\c.8bf\r\n", "%T\\held.8bf\r\n", "%T\\held.8bf", "%T\\a.8bf|%T\\c.8bf",
     true},
    // Only "not found" means gone: a share that cannot be reached may still hold the file.
    {"UnreachableShareKeepsItsLine", "%T\\a.8bf", "\\\\qv-no-such-host\\share\\a.8bf\r\n%T\\a.8bf\r\n",
     "\\\\qv-no-such-host\\share\\a.8bf\r\n", "", "%T\\a.8bf", true},
    {"MissingFolderOnTheWayIsGone", "%T\\a.8bf", "%T\\nofolder\\b.8bf\r\n%T\\a.8bf\r\n", nullptr, "", "%T\\a.8bf",
     false},
    {"OnlyTheLinesOfRemainingFilesStayInOrder", "u:%T\\held.8bf|r:%T\\ro.8bf|%T\\a.8bf|d:%T\\d1",
     "%T\\held.8bf\r\n\r\n%T\\missing.8bf\r\n%T\\a.8bf\r\n%T\\ro.8bf\n%T\\d1\r\n%T\\ro.8bf",
     "%T\\held.8bf\r\n%T\\ro.8bf\r\n%T\\ro.8bf\r\n", "%T\\held.8bf|%T\\ro.8bf|%T\\d1", "%T\\a.8bf", true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Uninstall, UninstallTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UninstallCase>& info) { return info.param.name; });

TEST(Uninstall, ReadsTheLogAsItIsWhenCalled) {
    TempFolder temp;
    const std::string log = temp / "install.log";
    WriteBytes(temp / "shown.8bf", "plug-in");
    WriteBytes(temp / "added.8bf", "plug-in");
    // What the dialog lists when it opens...
    WriteBytes(log, temp / "shown.8bf" + "\r\n");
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
    WriteBytes(log, temp / "added.8bf" + "\r\n");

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
        WriteBytes(file, "plug-in");
        holders.push_back(std::make_unique<InUse>(file));
        logText += file + "\r\n";
    }
    WriteBytes(temp / "install.log", logText);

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
    WriteBytes(temp / "a.8bf", "plug-in");
    const std::string log = temp / "install.log";
    const std::string logText = temp / "a.8bf" + "\r\n";
    WriteBytes(log, logText);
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
    EXPECT_EQ("The list of installed files could not be opened:\n" + log + "\n    " +
                  SystemErrorText(ERROR_SHARING_VIOLATION).str() +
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
    WriteBytes(temp / "closed\\a.8bf", "plug-in");
    WriteBytes(temp / "b.8bf", "plug-in");
    const std::string log = temp / "install.log";
    WriteBytes(log, temp / "closed\\a.8bf" + "\r\n" + temp / "b.8bf" + "\r\n");
    const std::string inside = temp / "closed\\a.8bf";
    // The Unix chmod, since Wine keeps no access list; it hands back no process, so wait for its effect.
    auto setMode = [&](const char* mode) {
        return StartUnixProgram("Z:\\bin\\chmod", std::string("chmod ") + mode + " \"" + UnixPathOf(temp / "closed") + "\"");
    };
    auto denied = [&] {
        return ::GetFileAttributesA(inside.c_str()) == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_ACCESS_DENIED;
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
    WriteBytes(temp / "a.8bf", "plug-in");
    WriteBytes(temp / "c.8bf", "plug-in");
    const std::string logText = temp / "a.8bf" + "\r\n" + temp / "c.8bf";
    const std::string log = temp / "install.log";
    WriteBytes(log, logText);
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
}

} // namespace
