#include "install/InstallLog.h"

#include "install/PathOps.h"

bool CInstallLog::Open(const CString& path) {
    m_earlier.clear();
    m_lastLineOpen = false;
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
    // Lines end in LF with an optional CR before it, as the uninstall reads them.
    size_t start = 0;
    for (size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
        size_t stop = (end > start && content[end - 1] == '\r') ? end - 1 : end;
        m_earlier.insert(content.substr(start, stop - start));
    }
    if (start < content.size()) {
        m_earlier.insert(content.substr(start));
        m_lastLineOpen = true;
    }
    return true;
}

void CInstallLog::AddLine(const CString& line) {
    if (!IsOpen() || m_earlier.count(line.str()) != 0)
        return;
    if (m_lastLineOpen) {
        Write("\r\n");
        m_lastLineOpen = false;
    }
    Write(line.str() + "\r\n");
}

void CInstallLog::Write(const std::string& bytes) {
    DWORD written = 0;
    ::WriteFile(m_file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}
