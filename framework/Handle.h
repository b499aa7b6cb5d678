// Owners of one kernel handle each: not copyable, closed in the destructor.
#pragma once

#include <windows.h>

// Owns a handle from the file calls; both null and INVALID_HANDLE_VALUE count as no handle, since
// different system calls report failure with one or the other.
class CFileHandle {
public:
    CFileHandle() = default;
    explicit CFileHandle(HANDLE handle) : m_handle(handle) {}
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    ~CFileHandle() { Close(); }

    bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE Get() const { return m_handle; }
    void Reset(HANDLE handle) {
        Close();
        m_handle = handle;
    }
    // Closes now; false when the system reports a failure.
    bool Close() {
        // Closing nothing succeeds; the handle is marked invalid even when CloseHandle fails, so
        // it is never closed twice.
        bool ok = true;
        if (IsValid())
            ok = ::CloseHandle(m_handle) != FALSE;
        m_handle = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// Owns a search handle, for which only INVALID_HANDLE_VALUE marks failure; FindClose's result is
// not reported.
class CFindHandle {
public:
    CFindHandle() = default;
    CFindHandle(const CFindHandle&) = delete;
    CFindHandle& operator=(const CFindHandle&) = delete;
    ~CFindHandle() { Close(); }

    bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    void Reset(HANDLE handle) {
        Close();
        m_handle = handle;
    }
    void Close() {
        if (IsValid())
            ::FindClose(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};
