// Files held open with no sharing, as a program that uses a file holds it: by another process, so
// that the test process itself holds nothing (InUse), or by the test process, for a test that
// drives the program as a separate process (Holder).
#pragma once

#include <windows.h>

#include <string>

namespace qvtest {

// The file is opened here and its handle moved to a keeper process: a suspended copy of the test
// program, started once and ended with it (closing what it holds).
class InUse {
public:
    explicit InUse(const std::string& path);
    ~InUse() { Release(); }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
    bool held() const { return m_remote != nullptr; }
    // Takes the handle back from the keeper process, closing it there, and closes it.
    void Release();

private:
    HANDLE m_remote = nullptr;
};

class Holder {
public:
    explicit Holder(const std::string& path);
    ~Holder() { Release(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    bool Held() const { return m_file != INVALID_HANDLE_VALUE; }
    void Release();

private:
    HANDLE m_file;
};

} // namespace qvtest
