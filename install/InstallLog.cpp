#include "install/InstallLog.h"

#include "framework/FileSystem.h"

namespace {

// Every line to the end, and the reader closed; false, with the error, when a read fails.
bool ReadAllLines(CStdioFile& reader, std::vector<std::string>& lines, DWORD* error) {
    try {
        CString line;
        while (reader.ReadString(line))
            lines.push_back(line.str());
        reader.Close();
    } catch (const CFileException& failure) {
        reader.Abort();
        if (error)
            *error = static_cast<DWORD>(failure.m_lOsError);
        return false;
    }
    return true;
}

} // namespace

bool CInstallLog::Open(const CString& path) {
    m_named.clear();
    m_lastLineOpen = false;
    m_writeError = 0;
    m_end = 0;
    // Read access too: the earlier lines are read through the same handle, since no other can be
    // opened while this one shares nothing.
    m_file.Reset(OpenPlainFile(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, FILE_FLAG_WRITE_THROUGH));
    if (!m_file.IsValid()) {
        m_openError = ::GetLastError();
        return false;
    }
    if (!ReadEarlierLines(path)) {
        m_openError = ::GetLastError();
        m_file.Close();
        return false;
    }
    m_openError = 0;
    return true;
}

bool CInstallLog::ReadEarlierLines(const CString& path) {
    // The lines come through the same reader as every other reading of the log, on a second
    // handle of the same open file: it shares the file position, which ends up at the end, where
    // the new lines go.
    HANDLE copy = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), m_file.Get(), ::GetCurrentProcess(), &copy, 0, FALSE,
                           DUPLICATE_SAME_ACCESS))
        return false;
    CStdioFile reader;
    reader.Attach(copy, path);
    std::vector<std::string> lines;
    DWORD error = 0;
    if (!ReadAllLines(reader, lines, &error)) {
        ::SetLastError(error);
        return false;
    }
    m_named.insert(lines.begin(), lines.end());
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(m_file.Get(), &size))
        return false;
    m_end = size.QuadPart;
    // A last line without its line end is ended before the first new line.
    if (m_end > 0) {
        LARGE_INTEGER last;
        last.QuadPart = m_end - 1;
        char byte = 0;
        DWORD got = 0;
        if (!::SetFilePointerEx(m_file.Get(), last, nullptr, FILE_BEGIN) ||
            !::ReadFile(m_file.Get(), &byte, 1, &got, nullptr) || got != 1)
            return false;
        m_lastLineOpen = byte != '\n';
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

bool IsHeldFileError(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

bool OpenLogReader(const CString& path, CStdioFile& reader, DWORD* error) {
    HANDLE handle = OpenPlainFile(path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) {
        if (error)
            *error = ::GetLastError();
        return false;
    }
    reader.Attach(handle, path);
    return true;
}

bool ReadLogLines(const CString& path, std::vector<std::string>& lines, DWORD* error) {
    CStdioFile reader;
    return OpenLogReader(path, reader, error) && ReadAllLines(reader, lines, error);
}

namespace {

// A name beside the file that nobody can have prepared: made here, and only if nothing has it yet.
HANDLE CreateFreshBeside(const CString& path, CString& freshPath) {
    for (DWORD attempt = 0; attempt < 16; ++attempt) {
        CString suffix;
        suffix.Format(".%08lx.tmp", ::GetTickCount() ^ (::GetCurrentProcessId() << 12) ^ (attempt * 0x9E3779B1u));
        freshPath = path + suffix;
        HANDLE file = OpenPlainFile(freshPath, GENERIC_WRITE, CREATE_NEW, FILE_FLAG_WRITE_THROUGH);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

bool RewriteLogLines(const CString& path, const CStringArray& lines) {
    std::string content;
    for (int i = 0; i < lines.GetSize(); ++i)
        content += lines[i].str() + "\r\n";
    CString tempPath;
    CFileHandle temp(CreateFreshBeside(path, tempPath));
    if (!temp.IsValid())
        return false;
    DWORD written = 0;
    bool ok = ::WriteFile(temp.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
              written == content.size() && ::FlushFileBuffers(temp.Get());
    ok = temp.Close() && ok;
    // The move replaces the name, never writing through whatever stood there.
    ok = ok && ReplacePath(tempPath, path);
    if (!ok)
        DeletePath(tempPath);
    return ok;
}
