// Reading and writing text files line by line, with the file error they raise.
#pragma once

#include <string>

#include "framework/Handle.h"
#include "framework/String.h"

class CFileException {
public:
    enum Cause { none, genericException, diskFull };
    CFileException(Cause cause, LONG osError, const CString& fileName)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    // The standard message for the cause, with the file's name in place of %1.
    CString GetErrorMessage() const;
    // Shows the standard message in the application's message box; returns the button pressed.
    int ReportError(UINT type = MB_OK, UINT helpId = 0) const;

    Cause m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CStdioFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
    };

    CStdioFile() = default;
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;
    ~CStdioFile() { Abort(); }

    // Opens in text mode, with no sharing unless asked for; false when the file cannot be opened.
    BOOL Open(const char* path, UINT flags, CFileException* error = nullptr);
    // Takes over an open handle; for tests and callers that opened the file themselves.
    void Attach(HANDLE handle, const char* path);
    // The next line without its line end (LF, or CR LF); FALSE at the end of the file when
    // nothing more was read. A read error raises CFileException.
    BOOL ReadString(CString& line);
    // Writes the text as it stands; raises CFileException when the write fails.
    void WriteString(const char* text);
    // Closes the file; a failure raises CFileException.
    void Close();
    // Closes the file without raising anything.
    void Abort();
    const CString& GetFilePath() const { return m_path; }

private:
    bool FillBuffer();

    CFileHandle m_file;
    CString m_path;
    std::string m_buffer;
    size_t m_pos = 0;
    bool m_eof = false;
};
