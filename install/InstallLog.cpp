#include "install/InstallLog.h"

#include "install/PathOps.h"

bool CInstallLog::Open(const CString& path) {
    m_named.clear();
    m_lastLineOpen = false;
    m_writeError = 0;
    m_end = 0;
    // Read access too: the earlier lines are read through the same handle, since no other can be
    // opened while this one shares nothing.
    m_file.Reset(OpenPath(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS, FILE_FLAG_WRITE_THROUGH));
    if (!m_file.IsValid()) {
        m_openError = ::GetLastError();
        return false;
    }
    if (!ReadEarlierLines()) {
        m_openError = ::GetLastError();
        m_file.Close();
        return false;
    }
    m_openError = 0;
    return true;
}

bool CInstallLog::ReadEarlierLines() {
    std::string content;
    char chunk[65536];
    DWORD got = 0;
    do {
        if (!::ReadFile(m_file.Get(), chunk, sizeof chunk, &got, nullptr))
            return false;
        content.append(chunk, got);
    } while (got > 0);
    m_end = static_cast<LONGLONG>(content.size());
    // Lines end in LF with an optional CR before it, as the uninstall reads them.
    size_t start = 0;
    for (size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
        size_t stop = (end > start && content[end - 1] == '\r') ? end - 1 : end;
        m_named.insert(content.substr(start, stop - start));
    }
    if (start < content.size()) {
        m_named.insert(content.substr(start));
        m_lastLineOpen = true;
    }
    return true;
}

bool CInstallLog::AddLine(const CString& line) {
    if (!IsOpen() || WriteFailed())
        return false;
    if (m_named.count(line.str()) != 0)
        return true;
    std::string bytes = (m_lastLineOpen ? "\r\n" : "") + line.str() + "\r\n";
    DWORD written = 0;
    BOOL wrote = ::WriteFile(m_file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    if (!wrote || written != bytes.size()) {
        // A short write without an error is the volume running full.
        m_writeError = wrote ? ERROR_DISK_FULL : ::GetLastError();
        // Cut a half-written line back, so the log holds whole lines only.
        LARGE_INTEGER end;
        end.QuadPart = m_end;
        if (::SetFilePointerEx(m_file.Get(), end, nullptr, FILE_BEGIN))
            ::SetEndOfFile(m_file.Get());
        return false;
    }
    m_end += written;
    m_lastLineOpen = false;
    m_named.insert(line.str());
    return true;
}

bool OpenLogReader(const CString& path, CStdioFile& reader, DWORD* error) {
    HANDLE handle = OpenPath(path, GENERIC_READ, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) {
        if (error)
            *error = ::GetLastError();
        return false;
    }
    reader.Attach(handle, path);
    return true;
}
