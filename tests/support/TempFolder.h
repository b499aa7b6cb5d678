// A folder of a test's own under the temporary folder, removed with everything in it at the end.
#pragma once

#include <string>

namespace qvtest {

class TempFolder {
public:
    // The folder's name starts with the stem, so that one left behind tells which program made it.
    explicit TempFolder(const std::string& stem = "qv");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

} // namespace qvtest
