// The Unix side of the Wine prefix that the tests run in: Unix paths, Unix programs, and drive
// letters mapped to folders.
#pragma once

#include <string>

namespace qvtest {

// Wine's own view of a Windows path as a Unix path; empty outside Wine.
std::string UnixPathOf(const std::string& windowsPath);
// Wine starts a Unix program named by its Z: path, but hands back no process to wait for.
bool StartUnixProgram(const char* program, std::string commandLine);

// Maps a drive letter to a folder for the life of the object. Wine resolves drive letters through
// the symbolic links in the prefix's dosdevices folder (DefineDosDevice has no effect on file
// access there), so the link is made with the Unix ln.
class DriveMapping {
public:
    DriveMapping(char letter, const std::string& folder);
    ~DriveMapping();
    DriveMapping(const DriveMapping&) = delete;
    DriveMapping& operator=(const DriveMapping&) = delete;
    bool IsMapped() const { return m_ok; }

private:
    std::string m_root;
    std::string m_link;
    bool m_ok = false;
};

} // namespace qvtest
