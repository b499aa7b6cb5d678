// Reading a text file line by line: line ends, long lines, the end of the file, and read errors.
#include <string>
#include <vector>

#include "TestSupport.h"
#include "framework/File.h"

namespace {

// Puts the given bytes into a new file under the temporary folder and deletes that file when the
// object goes out of scope, so each test starts from known content and leaves nothing behind.
class TempFile {
public:
    explicit TempFile(const std::string& bytes) {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        char path[MAX_PATH];
        GetTempFileNameA(folder, "qvf", 0, path);
        m_path = path;
        HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
    }
    ~TempFile() { DeleteFileA(m_path.c_str()); }
    const char* path() const { return m_path.c_str(); }

private:
    std::string m_path;
};

// Reads the file in text mode one ReadString call per line until it returns false; a failed open
// yields the single item "<not opened>", so it cannot be mistaken for an empty file's empty list.
std::vector<std::string> ReadAll(const char* path) {
    CStdioFile file;
    std::vector<std::string> lines;
    if (!file.Open(path, CStdioFile::modeRead | CStdioFile::typeText))
        return {"<not opened>"};
    CString line;
    while (file.ReadString(line))
        lines.push_back(line.str());
    file.Close();
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// Lets the test output name a case instead of printing its bytes, which run to thousands of
// characters in the long cases.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class StdioFileLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(StdioFileLines, ReadsEachLineWithoutItsEnd) {
    TempFile file(GetParam().bytes);
    EXPECT_EQ(GetParam().lines, ReadAll(file.path()));
}

const std::string kLong(5000, 'a');

// Each case gives the bytes written and the lines expected without their line ends; a lone CR
// stays inside its line, and in LineEndAcrossReads the 4,095 bytes before it make the CR the
// 4,096th byte and the LF the 4,097th.
INSTANTIATE_TEST_SUITE_P(
    Text, StdioFileLines,
    ::testing::Values(LineCase{"Empty", "", {}}, LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                      LineCase{"LfOnly", "a\nb\n", {"a", "b"}}, LineCase{"NoFinalLineEnd", "a\r\nb", {"a", "b"}},
                      LineCase{"EmptyLineInside", "a\r\n\r\nb\r\n", {"a", "", "b"}},
                      LineCase{"LoneCarriageReturnKept", "a\rb\r\n", {"a\rb"}},
                      LineCase{"LongerThanOneRead", kLong + "\r\n" + kLong, {kLong, kLong}},
                      // A CR LF split across two reads is still one line end.
                      LineCase{"LineEndAcrossReads", std::string(4095, 'b') + "\r\nc", {std::string(4095, 'b'), "c"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// Open reports a missing path by returning false and filling the exception object it is given;
// starting the cause at none shows that Open wrote it.
TEST(StdioFile, OpenFailsQuietlyForAMissingFile) {
    CStdioFile file;
    CFileException error(CFileException::none, 0, "");
    EXPECT_FALSE(file.Open("C:\\no\\such\\folder\\install.log", CStdioFile::modeRead, &error));
    EXPECT_EQ(CFileException::genericException, error.m_cause);
}

TEST(StdioFile, ReadErrorRaisesTheStandardException) {
    TempFile temp("line\r\n");
    // A handle opened for writing only cannot be read: every read fails.
    HANDLE writeOnly = CreateFileA(temp.path(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, writeOnly);
    CStdioFile file;
    file.Attach(writeOnly, temp.path());
    CString line;
    try {
        file.ReadString(line);
        FAIL() << "no exception";
    } catch (const CFileException& error) {
        EXPECT_EQ(CFileException::genericException, error.m_cause);
        EXPECT_EQ(std::string("An unknown error occurred while accessing ") + temp.path() + ".",
                  error.GetErrorMessage().str());
    }
}

TEST(StdioFile, DiskFullMessageNamesTheFile) {
    CFileException error(CFileException::diskFull, ERROR_DISK_FULL, "C:\\kit\\install.log");
    EXPECT_EQ("Disk full while accessing C:\\kit\\install.log.", error.GetErrorMessage().str());
}

// While the reader has the file open, even an open that offers every share right is refused with a
// sharing violation, so the reader's open does not share reading.
TEST(StdioFile, OpenHoldsTheFileWithoutSharing) {
    TempFile temp("x\r\n");
    CStdioFile file;
    ASSERT_TRUE(file.Open(temp.path(), CStdioFile::modeRead));
    HANDLE other =
        CreateFileA(temp.path(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(INVALID_HANDLE_VALUE, other);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError());
    // Closes the second handle only if it was opened, so a failing test does not leave the file
    // held.
    if (other != INVALID_HANDLE_VALUE)
        CloseHandle(other);
}

} // namespace
