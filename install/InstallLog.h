// install.log as an install writes it: held open with no sharing, one write-through write per line,
// and added to an earlier log rather than written over it.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "framework/File.h"
#include "framework/Handle.h"
#include "framework/String.h"

class CInstallLog {
public:
    // Opens the log, creating it when missing, and reads the lines an earlier install left in it.
    // False, with the reason in OpenError, when it cannot be opened or read.
    bool Open(const CString& path);
    bool IsOpen() const { return m_file.IsValid(); }
    DWORD OpenError() const { return m_openError; }
    // Makes sure the log names the line: appends it with its CR LF in one write, unless the log
    // already holds it (from an earlier install or from this one). The first written line first
    // ends an unterminated last line. False when the log is not open or the write fails; a failed
    // write is cut back to the last whole line and no further line is written.
    bool AddLine(const CString& line);
    // Whether a write failed after the log was opened, and the system's reason.
    bool WriteFailed() const { return m_writeError != 0; }
    DWORD WriteError() const { return m_writeError; }
    void Close() { m_file.Close(); }

private:
    bool ReadEarlierLines(const CString& path);

    CFileHandle m_file;
    DWORD m_openError = 0;
    DWORD m_writeError = 0;
    // Where the last whole line ends, so a failed write can be cut back there.
    LONGLONG m_end = 0;
    std::unordered_set<std::string> m_named;
    bool m_lastLineOpen = false;
};

// True for the errors of a file that another process holds open (a sharing or lock violation).
bool IsHeldFileError(DWORD error);
// Opens the log for reading with no sharing, never through a link. False, with the system's error
// in *error, when it cannot be opened.
bool OpenLogReader(const CString& path, CStdioFile& reader, DWORD* error = nullptr);
// Every line of the log, without line ends. False, with the error in *error, when it cannot be
// opened or read to its end.
bool ReadLogLines(const CString& path, std::vector<std::string>& lines, DWORD* error);
// Replaces the log with these lines in one step: written to a new file beside it, then moved over
// it, so it is never half written; on any failure it stays as it was.
bool RewriteLogLines(const CString& path, const CStringArray& lines);
