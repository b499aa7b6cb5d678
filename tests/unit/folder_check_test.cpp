// The chooser's path test: names of levels, the form of a path, and level-by-level creation in
// real folders under a unique temporary folder.
#include "TestSupport.h"

#include <string>
#include <vector>

#include "folders/FolderCheck.h"
#include "tests/support/FileTree.h"
#include "tests/support/System.h"
#include "tests/support/TempFolder.h"

namespace {

using qvtest::Exists;

struct NameCase {
    const char* name;
    bool valid;
};

TEST(FolderName, Table) {
    const NameCase cases[] = {
        {"Plugins", true},  {"my plugins", true}, {"a.b", true},       {"CON", false},
        {"nul.txt", false}, {"Com9", false},      {"LPT1.x.y", false}, {"NUL .txt", false},
        {"aux", false},     {"PRN", false},       {"COM0", true},      {"CONSOLE", true},
        {"lpt", true},      {"NULL", true},       {"xNUL", true},      {"#%&'()+,;=@[]^`{}~", true},
        {"x", true},        {"", false},          {" lead", false},    {"trail ", false},
        {"\tlead", false},  {"trail\t", false},   {".cache", false},   {"name.", false},
        {".", false},       {"..", false},        {"a\"b", false},     {"a*b", false},
        {"a/b", false},     {"a:b", false},       {"a<b", false},      {"a>b", false},
        {"a?b", false},     {"a\\b", false},      {"a|b", false},
    };
    // Each failing row prints its own name, so one bad row does not hide behind the loop.
    for (const NameCase& c : cases)
        EXPECT_EQ(c.valid, IsValidFolderName(c.name)) << "name \"" << c.name << "\"";
    EXPECT_FALSE(IsValidFolderName(nullptr));
}

// In a double-byte code page a lead byte takes the next byte into the same character, so that byte
// is part of the name and not a separator or a forbidden bar.
TEST(FolderName, DoubleByteTrailBytesAreNotSeparators) {
    ASSERT_DOUBLE_BYTE_CODE_PAGE();
    // Trail bytes 0x5C and 0x7C equal a backslash and a vertical bar.
    EXPECT_TRUE(IsValidFolderName("\x95\x5C"));
    EXPECT_TRUE(IsValidFolderName("a\x83\x7C"));
    // A real bar after the whole character is still refused: the lead byte takes exactly one byte
    // with it.
    EXPECT_FALSE(IsValidFolderName("\x95\x5C|"));
    // The character as the last level of a full path gives 0, because its second byte is not read
    // as a trailing backslash, which on its own would give 1.
    EXPECT_EQ(0, CheckOrCreateFolder("C:\\\x95\x5C", true));
    // The literal is split because a hex escape runs on through every hex digit, so "\x5Ca" would
    // be read as one escape rather than 0x5C followed by 'a'.
    EXPECT_EQ(0, CheckOrCreateFolder("C:\\\x95\x5C"
                                     "a\\b",
                                     true));
    // A real backslash after the character leaves an empty last level, which gives 1 as in the
    // trailing-backslash row of NamesOfTheLevels.
    EXPECT_EQ(1, CheckOrCreateFolder("C:\\\x95\x5C\\", true));
    // The second character is 'x', not the trail byte of the first.
    EXPECT_EQ(1, CheckOrCreateFolder("\x95\x5Cx", true));
}

// CREATE_NEW fails when the path already exists. A failed ASSERT here returns only from this
// helper, and the caller's test goes on.
void MakeFile(const std::string& path) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file) << path;
    ::CloseHandle(file);
}

struct PathCase {
    std::string path;                     // "@" at the start stands for the temporary folder
    int check;                            // result with checkOnly true
    int create;                           // result with checkOnly false
    std::vector<const char*> existAfter;  // paths that are there after the create mode
    std::vector<const char*> absentAfter; // paths that neither mode makes
};

// Each test gets a new fixture and so its own temporary folder; the tables write paths under it
// with a leading '@'.
class CheckOrCreate : public ::testing::Test {
protected:
    // Swaps a leading '@' for the folder's path and leaves any other path as it is; the empty
    // check comes first so "" is never indexed. For example "@\\one" becomes the folder's path
    // followed by "\\one".
    std::string At(const std::string& path) const {
        return !path.empty() && path[0] == '@' ? m_root.path() + path.substr(1) : path;
    }
    // Per row: check mode, then the absent paths, then create mode, then both lists. Testing the
    // absent paths before create mode is what proves check mode makes nothing. Rows share one
    // folder and run in order, so a later row sees what an earlier one made.
    void RunTable(const std::vector<PathCase>& cases) {
        for (const PathCase& c : cases) {
            std::string path = At(c.path);
            EXPECT_EQ(c.check, CheckOrCreateFolder(path.c_str(), true)) << "check " << path;
            for (const char* absent : c.absentAfter)
                EXPECT_FALSE(Exists(At(absent))) << "check mode created " << absent;
            EXPECT_EQ(c.create, CheckOrCreateFolder(path.c_str(), false)) << "create " << path;
            for (const char* present : c.existAfter)
                EXPECT_TRUE(Exists(At(present))) << present << " after " << path;
            for (const char* absent : c.absentAfter)
                EXPECT_FALSE(Exists(At(absent))) << absent << " after " << path;
        }
    }
    // A folder of the test's own under the temporary folder.
    qvtest::TempFolder m_root{"qvfold-"};
};

// Only a drive letter, a colon and a backslash pass the form. Relative names, a bare letter, a
// forward slash after the drive and a digit as drive all give 1 in either mode; letter case does
// not matter.
TEST_F(CheckOrCreate, FormOfThePath) {
    RunTable({
        {.path = "", .check = 1, .create = 1},
        {.path = "Temp", .check = 1, .create = 1},
        {.path = "C", .check = 1, .create = 1},
        {.path = "C:", .check = 1, .create = 1},
        {.path = "C:/", .check = 1, .create = 1},
        {.path = "C:/Windows", .check = 1, .create = 1},
        {.path = "1:\\x", .check = 1, .create = 1},
        {.path = "C:\\", .check = 0, .create = 0},
        {.path = "c:\\windows", .check = 0, .create = 0},
    });
    EXPECT_EQ(1, CheckOrCreateFolder(nullptr, true));
    EXPECT_EQ(1, CheckOrCreateFolder(nullptr, false));
}

// Check mode accepts the root of a drive letter that maps to nothing, so it does not ask whether
// the drive is there; creating that root, or a level under it, gives 2.
TEST_F(CheckOrCreate, MissingDriveRootPassesTheFormButCannotBeCreated) {
    std::string root = qvtest::MissingDriveRoot();
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(0, CheckOrCreateFolder(root.c_str(), true));
    EXPECT_EQ(2, CheckOrCreateFolder(root.c_str(), false));
    EXPECT_EQ(2, CheckOrCreateFolder((root + "sub").c_str(), false));
}

// A bad level name anywhere gives 1 in both modes, yet create mode has already made the good
// levels before it, as "trail", "dbl" and "kept" show. A forward slash counts as part of a name,
// so "slash/inside" is one bad level and "slash" is never made.
TEST_F(CheckOrCreate, NamesOfTheLevels) {
    RunTable({
        {.path = "@\\trail\\", .check = 1, .create = 1, .existAfter = {"@\\trail"}},
        {.path = "@\\dbl\\\\x", .check = 1, .create = 1, .existAfter = {"@\\dbl"}},
        {.path = "@\\\\first", .check = 1, .create = 1},
        {.path = "@\\ lead", .check = 1, .create = 1, .absentAfter = {"@\\ lead"}},
        {.path = "@\\spaced ", .check = 1, .create = 1, .absentAfter = {"@\\spaced"}},
        {.path = "@\\\ttab", .check = 1, .create = 1, .absentAfter = {"@\\\ttab"}},
        {.path = "@\\tab\t", .check = 1, .create = 1, .absentAfter = {"@\\tab\t"}},
        {.path = "@\\.cache", .check = 1, .create = 1, .absentAfter = {"@\\.cache"}},
        {.path = "@\\name.", .check = 1, .create = 1, .absentAfter = {"@\\name"}},
        {.path = "@\\with space", .check = 0, .create = 0, .existAfter = {"@\\with space"}},
        {.path = "@\\slash/inside", .check = 1, .create = 1, .absentAfter = {"@\\slash"}},
        {.path = "@\\kept\\bad.", .check = 1, .create = 1, .existAfter = {"@\\kept"}, .absentAfter = {"@\\kept\\bad"}},
    });
}

// A level whose name passes the test but that the file system refuses: what was created before
// it stays.
TEST_F(CheckOrCreate, LevelsCreatedBeforeAFailingLevelRemain) {
    // Check mode gives 0 because a bell character passes the name rules; only create mode meets
    // the file system's refusal. The second row shows that two levels made before the refused one
    // both stay.
    RunTable({
        {.path = "@\\made\\bell\x07name",
         .check = 0,
         .create = 2,
         .existAfter = {"@\\made"},
         .absentAfter = {"@\\made\\bell\x07name"}},
        {.path = "@\\also\\deeper\\bell\x07name\\below",
         .check = 0,
         .create = 2,
         .existAfter = {"@\\also\\deeper"},
         .absentAfter = {"@\\also\\deeper\\bell\x07name"}},
    });
}

// Missing levels are made from the outside in. A folder that already exists gives 0, and so does
// an existing file at the full path, but a level under a file gives 2.
TEST_F(CheckOrCreate, LevelsAreCreatedOuterFirst) {
    ASSERT_TRUE(::CreateDirectoryA(At("@\\exists").c_str(), nullptr));
    MakeFile(At("@\\file.txt"));
    RunTable({
        {.path = "@\\one\\two", .check = 0, .create = 0, .existAfter = {"@\\one", "@\\one\\two"}},
        {.path = "@\\exists", .check = 0, .create = 0, .existAfter = {"@\\exists"}},
        {.path = "@\\exists\\deeper\\still", .check = 0, .create = 0, .existAfter = {"@\\exists\\deeper\\still"}},
        {.path = "@\\file.txt", .check = 0, .create = 0, .existAfter = {"@\\file.txt"}},
        {.path = "@\\file.txt\\sub",
         .check = 0,
         .create = 2,
         .existAfter = {"@\\file.txt"},
         .absentAfter = {"@\\file.txt\\sub"}},
    });
    // Check mode alone creates nothing.
    EXPECT_EQ(0, CheckOrCreateFolder(At("@\\three\\four").c_str(), true));
    EXPECT_FALSE(Exists(At("@\\three")));
}

// A network path passes the form, so check mode gives 0; create mode gives 2 when the server
// cannot be reached.
TEST_F(CheckOrCreate, MissingNetworkPath) {
    EXPECT_EQ(0, CheckOrCreateFolder("\\\\nosuchserver\\share\\x", true));
    EXPECT_EQ(2, CheckOrCreateFolder("\\\\nosuchserver\\share\\x", false));
}

TEST_F(CheckOrCreate, PathsOfUpTo259Characters) {
    std::string fits = "C:\\" + std::string(256, 'a');
    ASSERT_EQ(259u, fits.size());
    EXPECT_EQ(0, CheckOrCreateFolder(fits.c_str(), true));
    EXPECT_EQ(1, CheckOrCreateFolder((fits + "a").c_str(), true));
    EXPECT_EQ(1, CheckOrCreateFolder((fits + "a").c_str(), false));

    // Under the temporary folder: one character too many is refused before any level is made,
    // although the first level alone could be created.
    const std::string outer = "@\\bound";
    // rest fills the path up to 259: for a folder path of 30 characters, At(outer) is 36 long and
    // rest is 259 − 37 = 222, so 36 + 1 + 222 = 259.
    const size_t rest = 259 - (At(outer).size() + 1);
    // Keeps the last level within the 255 characters a single name may have, so only the total
    // length is at stake.
    ASSERT_LT(rest, 256u);
    const std::string longest = outer + "\\" + std::string(rest, 'b');
    // One extra character on the outer level makes the path 260 long. Neither outer level may
    // exist afterwards, which shows the length is refused before the first level is made.
    const std::string outerX = outer + "x";
    const std::string tooLong = outerX + "\\" + std::string(rest, 'b');
    ASSERT_EQ(259u, At(longest).size());
    ASSERT_EQ(260u, At(tooLong).size());
    EXPECT_EQ(0, CheckOrCreateFolder(At(longest).c_str(), true));
    RunTable({{.path = tooLong, .check = 1, .create = 1, .absentAfter = {outerX.c_str(), outer.c_str()}}});
}

// inRoot makes the test's folder the current one, so "e\\" and "x\\" name levels in it and "\\"
// names the root of its drive. "x\\" passes check mode, yet create mode gives 2 without making
// "x".
TEST_F(CheckOrCreate, OneOrTwoCharactersAreAcceptedOnlyWhenTheyExist) {
    ASSERT_TRUE(::CreateDirectoryA(At("@\\e").c_str(), nullptr));
    qvtest::CurrentFolder inRoot(m_root.path());
    RunTable({
        {.path = "\\", .check = 0, .create = 0},
        {.path = "e\\", .check = 0, .create = 0},
        {.path = "x\\", .check = 0, .create = 2, .absentAfter = {"@\\x"}},
        {.path = "\\x", .check = 0, .create = 2},
    });
}

} // namespace
