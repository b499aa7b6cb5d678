/*
 * Keeps files open with no sharing. InUse opens the file itself, then moves the handle into a
 * keeper process with DuplicateHandle, closing the local copy, so the test process holds nothing;
 * Release moves it back and closes it. The keeper is a single suspended child started from the
 * test program's own executable on first use and terminated when statics are destroyed, which
 * closes any handles still parked in it. Holder keeps its own handle in the test process until
 * Release or destruction.
 */
#include "tests/support/HeldFile.h"

#include "tests/support/FileTree.h"

namespace qvtest {

namespace {

// A suspended copy of the test program that does nothing but own handles given to it; one per test
// program, ended when the program ends.
class HandleKeeper {
public:
    static HandleKeeper& Get() {
        // A function-local static, so the child is started by the first InUse and ended when
        // statics are destroyed at exit.
        static HandleKeeper keeper;
        return keeper;
    }
    HANDLE Process() const { return m_process.hProcess; }
    ~HandleKeeper() {
        // After terminating, this waits up to ten seconds for the process to end before closing
        // its handles.
        if (m_process.hProcess) {
            ::TerminateProcess(m_process.hProcess, 0);
            ::WaitForSingleObject(m_process.hProcess, 10000);
            ::CloseHandle(m_process.hThread);
            ::CloseHandle(m_process.hProcess);
        }
    }
    HandleKeeper(const HandleKeeper&) = delete;
    HandleKeeper& operator=(const HandleKeeper&) = delete;

private:
    HandleKeeper() {
        char self[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, self, MAX_PATH);
        // The child is only created suspended and is never resumed here, so this command line is
        // never run.
        std::string commandLine = "\"" + std::string(self) + "\" --gtest_list_tests";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        // On failure the process information is zeroed, so Process() returns null and no InUse
        // holds anything.
        if (!::CreateProcessA(self, &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                              &startup, &m_process))
            m_process = {};
    }

    PROCESS_INFORMATION m_process = {};
};

} // namespace

InUse::InUse(const std::string& path) {
    HANDLE keeper = HandleKeeper::Get().Process();
    HANDLE file = ::CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Without a keeper or an opened file, m_remote stays null and held() is false.
    if (!keeper || file == INVALID_HANDLE_VALUE) {
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
        return;
    }
    // DUPLICATE_CLOSE_SOURCE closes the local handle even when duplication fails.
    if (!::DuplicateHandle(::GetCurrentProcess(), file, keeper, &m_remote, 0, FALSE,
                           DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE))
        m_remote = nullptr;
}

void InUse::Release() {
    HANDLE local = nullptr;
    // Duplicating back with DUPLICATE_CLOSE_SOURCE closes the handle in the keeper, then the local
    // copy is closed; clearing m_remote makes a second Release do nothing.
    if (m_remote && ::DuplicateHandle(HandleKeeper::Get().Process(), m_remote, ::GetCurrentProcess(), &local, 0, FALSE,
                                      DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE))
        ::CloseHandle(local);
    m_remote = nullptr;
}

// A failed open leaves INVALID_HANDLE_VALUE, so Held() is false.
Holder::Holder(const std::string& path)
    : m_file(::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}

void Holder::Release() {
    if (m_file != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

} // namespace qvtest
