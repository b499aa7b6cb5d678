// Where install.log goes for a given executable path, in single-byte and double-byte code pages.
#include "TestSupport.h"

#include <string>

#include "install/LogPath.h"

namespace {

TEST(LogPath, BesideTheExecutable) {
    EXPECT_EQ("C:\\Tools\\Kit\\install.log", LogPathForExecutable("C:\\Tools\\Kit\\Quorvane.exe").str());
    EXPECT_EQ("C:\\install.log", LogPathForExecutable("C:\\Quorvane.exe").str());
    EXPECT_EQ("\\\\server\\share\\install.log", LogPathForExecutable("\\\\server\\share\\Quorvane.exe").str());
    // A path without a backslash is used whole.
    EXPECT_EQ("Quorvane.exe\\install.log", LogPathForExecutable("Quorvane.exe").str());
}

TEST(LogPath, LongExecutablePathIsNotCut) {
    std::string folder = "C:\\";
    while (folder.size() < 400)
        folder += "abcdefghij\\";
    EXPECT_EQ(folder + "install.log", LogPathForExecutable((folder + "Quorvane.exe").c_str()).str());
}

TEST(LogPath, DoubleByteTrailBytesAreNotBackslashes) {
    ASSERT_DOUBLE_BYTE_CODE_PAGE();
    // 0x95 0x5C is one character whose trail byte equals a backslash.
    const std::string folder = "C:\\\x95\x5C";
    EXPECT_EQ(folder + "\\install.log", LogPathForExecutable((folder + "\\Quorvane.exe").c_str()).str());
    EXPECT_EQ("C:\\install.log", LogPathForExecutable((std::string("C:\\") + "\x95\x5C" + ".exe").c_str()).str());
}

} // namespace
