// The Windows that the tests run on: which one it is, its own words for an error, its drive
// letters and the process's current folder.
#pragma once

#include <windows.h>

#include <string>

namespace qvtest {

// True when this 32-bit test process runs on 64-bit Windows.
bool OnWow64();
// The system's message for the error, as the program words its reasons, without the line end it
// comes with.
std::string Reason(DWORD error);
// The root of a drive letter that nothing is mapped to ("Y:\" downwards); empty when there is none.
std::string MissingDriveRoot();

// Makes the folder the process's current folder for the life of the object.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::string m_saved;
};

} // namespace qvtest
