// install.log as an install writes it: held open with no sharing, one write-through write per line,
// and added to an earlier log rather than written over it.
#pragma once

#include <string>
#include <unordered_set>

#include "framework/Handle.h"
#include "framework/String.h"

class CInstallLog {
public:
    // Opens the log, creating it when missing, and reads the lines an earlier install left in it.
    // False, with the reason in OpenError, when it cannot be opened or read.
    bool Open(const CString& path);
    bool IsOpen() const { return m_file.IsValid(); }
    DWORD OpenError() const { return m_openError; }
    // Appends the line with its CR LF in one write, unless the earlier log already holds it, so a
    // reinstall does not grow the log. The first written line first ends an unterminated last line.
    void AddLine(const CString& line);
    void Close() { m_file.Close(); }

private:
    bool ReadEarlierLines();
    void Write(const std::string& bytes);

    CFileHandle m_file;
    DWORD m_openError = 0;
    std::unordered_set<std::string> m_earlier;
    bool m_lastLineOpen = false;
};
