/*
 * Wraps a file handle for reading text line by line and writing whole strings. ReadString scans a
 * buffer that FillBuffer refills in 64 KiB chunks; m_pos marks the first unread byte and m_eof the
 * end once a read returned nothing. Open, Attach, Close and Abort all clear the buffer and
 * position, so a reused object never reads stale bytes. Failures of reading, writing and closing
 * raise CFileException.
 */
#include "framework/File.h"

#include "framework/Module.h"

namespace {
const size_t kChunk = 64 * 1024;
}

CString CFileException::GetErrorMessage() const {
    CString text =
        m_cause == diskFull ? "Disk full while accessing %1." : "An unknown error occurred while accessing %1.";
    int at = text.Find('%');
    // Example: the disk-full text with the name "a.log" gives "Disk full while accessing a.log.",
    // the two characters of %1 being skipped.
    return text.Left(at) + m_strFileName + text.Mid(at + 2);
}

int CFileException::ReportError(UINT type, UINT) const { return AfxMessageBox(GetErrorMessage(), type); }

BOOL CStdioFile::Open(const char* path, UINT flags, CFileException* error) {
    Abort();
    DWORD access = GENERIC_READ;
    // modeWrite wins over modeReadWrite; with neither, the file is read only, and without
    // modeCreate it must already exist.
    if (flags & modeWrite)
        access = GENERIC_WRITE;
    else if (flags & modeReadWrite)
        access = GENERIC_READ | GENERIC_WRITE;
    DWORD share = (flags & shareDenyNone) ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
    DWORD disposition = OPEN_EXISTING;
    if (flags & modeCreate)
        disposition = (flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    HANDLE handle = ::CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (error)
            *error = CFileException(CFileException::genericException, static_cast<LONG>(::GetLastError()), path);
        return FALSE;
    }
    Attach(handle, path);
    return TRUE;
}

void CStdioFile::Attach(HANDLE handle, const char* path) {
    Abort();
    m_file.Reset(handle);
    m_path = path;
}

bool CStdioFile::FillBuffer() {
    if (m_eof)
        return false;
    // Read straight into the buffer, in chunks large enough that a long log takes few system
    // calls (each costs far more than the bytes it moves).
    m_buffer.erase(0, m_pos);
    m_pos = 0;
    const size_t kept = m_buffer.size();
    m_buffer.resize(kept + kChunk);
    DWORD got = 0;
    if (!::ReadFile(m_file.Get(), &m_buffer[kept], static_cast<DWORD>(kChunk), &got, nullptr)) {
        m_buffer.resize(kept);
        throw CFileException(CFileException::genericException, static_cast<LONG>(::GetLastError()), m_path);
    }
    m_buffer.resize(kept + got);
    if (got == 0) {
        m_eof = true;
        return false;
    }
    return true;
}

BOOL CStdioFile::ReadString(CString& line) {
    size_t searched = m_pos;
    for (;;) {
        size_t end = m_buffer.find('\n', searched);
        if (end != std::string::npos) {
            // A CR counts as part of the line end only when it lies inside this line, so "ab\r\n"
            // gives "ab" and a bare "\n" gives an empty line.
            size_t stop = (end > m_pos && m_buffer[end - 1] == '\r') ? end - 1 : end;
            line.SetString(m_buffer.data() + m_pos, static_cast<int>(stop - m_pos));
            m_pos = end + 1;
            return TRUE;
        }
        size_t consumed = m_pos;
        // The searched bytes keep their offset from m_pos, so after the refill moves them to the
        // front the search resumes just past them. Example: "ab\r\ncd" with m_pos 4 has no line
        // end; searched becomes 2, and after the refill "cd" starts at 0.
        searched = m_buffer.size() - consumed;
        if (!FillBuffer()) {
            // At the end, unterminated trailing text comes back as a last line; the call after it
            // returns FALSE.
            if (m_pos >= m_buffer.size())
                return FALSE;
            line.SetString(m_buffer.data() + m_pos, static_cast<int>(m_buffer.size() - m_pos));
            m_pos = m_buffer.size();
            return TRUE;
        }
    }
}

void CStdioFile::WriteString(const char* text) {
    std::string bytes(text ? text : "");
    DWORD written = 0;
    // A short write counts as a failure and is reported as disk full.
    if (!::WriteFile(m_file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
        throw CFileException(CFileException::diskFull, static_cast<LONG>(::GetLastError()), m_path);
}

void CStdioFile::Close() {
    bool ok = m_file.Close();
    m_buffer.clear();
    m_pos = 0;
    m_eof = false;
    // The object is reset before raising, so it can be opened again after a failed close.
    if (!ok)
        throw CFileException(CFileException::diskFull, static_cast<LONG>(::GetLastError()), m_path);
}

void CStdioFile::Abort() {
    m_file.Close();
    m_buffer.clear();
    m_pos = 0;
    m_eof = false;
}
