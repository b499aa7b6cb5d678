// The exit code for each outcome of an install and an uninstall, as the deployment tools read it:
// 0 done, 1618 retry later, 1603 failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/ExitCode.h"

namespace {

// These are the Windows codes ERROR_INVALID_PARAMETER, ERROR_INSTALL_USEREXIT,
// ERROR_INSTALL_FAILURE and ERROR_INSTALL_ALREADY_RUNNING, which deployment tools read as process
// exit codes.
TEST(ExitCodeValues, AreTheOnesDeploymentToolsKnow) {
    EXPECT_EQ(0, kExitSuccess);
    EXPECT_EQ(87, kExitInvalidCommandLine);
    EXPECT_EQ(1602, kExitCancelled);
    EXPECT_EQ(1603, kExitFailed);
    EXPECT_EQ(1618, kExitRetryLater);
}

// The defaults describe a clean run of six copies with a log that opened; each case changes just
// the fields its outcome needs.
struct InstallCase {
    const char* name;
    // The result as InstallPayload reports it; a log that opened unless logError says otherwise.
    int attempted = 6;
    int failed = 0;
    int failedInUse = 0;
    // Zero means the log opened; the test derives logOpened from it.
    DWORD logError = 0;
    bool logIncomplete = false;
    DWORD recordError = 0;
    int exitCode;
};

// As the table reads, a failure outweighs a retry: copies that failed for a reason other than use,
// a failed log write, an unwritten record or a denied log give 1603 once copies were attempted,
// while in-use copies and a held or locked log give 1618. With nothing attempted, a denied log or
// unwritten record still gives 0, but a held log gives 1618. Example: MissingFolderAndFileInUse
// fails 3 copies with 1 in use, so two failed for another reason and the code is 1603.
const InstallCase kInstallCases[] = {
    {.name = "EverythingCopied", .exitCode = 0},
    {.name = "NothingToCopy", .attempted = 0, .exitCode = 0},
    {.name = "DestinationInUse", .failed = 1, .failedInUse = 1, .exitCode = 1618},
    {.name = "AllDestinationsInUse", .failed = 6, .failedInUse = 6, .exitCode = 1618},
    {.name = "LogHeldNothingCopied", .attempted = 0, .logError = ERROR_SHARING_VIOLATION, .exitCode = 1618},
    {.name = "LogLockedNothingCopied", .attempted = 0, .logError = ERROR_LOCK_VIOLATION, .exitCode = 1618},
    {.name = "LogHeldCopiesMade", .logError = ERROR_SHARING_VIOLATION, .exitCode = 1618},
    {.name = "LogDeniedCopiesMade", .logError = ERROR_ACCESS_DENIED, .exitCode = 1603},
    {.name = "LogIsALinkCopiesMade", .logError = 0x20000001, .exitCode = 1603},
    {.name = "LogDeniedNothingToCopy", .attempted = 0, .logError = ERROR_ACCESS_DENIED, .exitCode = 0},
    {.name = "LogWriteFailed", .logIncomplete = true, .exitCode = 1603},
    {.name = "RecordNotWritten", .recordError = ERROR_ACCESS_DENIED, .exitCode = 1603},
    {.name = "RecordNotWrittenNothingToCopy", .attempted = 0, .recordError = ERROR_ACCESS_DENIED, .exitCode = 0},
    {.name = "MissingFolder", .failed = 2, .exitCode = 1603},
    {.name = "MissingFolderAndFileInUse", .failed = 3, .failedInUse = 1, .exitCode = 1603},
    {.name = "FileInUseAndLogWriteFailed", .failed = 1, .failedInUse = 1, .logIncomplete = true, .exitCode = 1603},
    {.name = "LogHeldAndMissingFolder", .failed = 2, .logError = ERROR_SHARING_VIOLATION, .exitCode = 1603},
};

void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

class InstallExitCode : public ::testing::TestWithParam<InstallCase> {};

TEST_P(InstallExitCode, TellsDoneRetryOrFailed) {
    const InstallCase& c = GetParam();
    InstallResult result;
    // logOpened follows logError, so no case can report an opened log together with an open error.
    result.logOpened = c.logError == 0;
    result.logError = c.logError;
    result.copiesAttempted = c.attempted;
    result.copiesFailed = c.failed;
    result.copiesFailedInUse = c.failedInUse;
    result.logIncomplete = c.logIncomplete;
    // A failed log write always carries a nonzero error, here ERROR_DISK_FULL, so the two fields
    // agree.
    result.logWriteError = c.logIncomplete ? ERROR_DISK_FULL : 0;
    result.recordError = c.recordError;
    EXPECT_EQ(c.exitCode, ExitCodeFor(result));
}

INSTANTIATE_TEST_SUITE_P(ExitCode, InstallExitCode, ::testing::ValuesIn(kInstallCases),
                         [](const ::testing::TestParamInfo<InstallCase>& info) { return info.param.name; });

// remaining lists files still present and untrusted lists log lines not installed here; logUpdated
// stands for whichever of removing or rewriting the log applies.
struct UninstallCase {
    const char* name;
    bool logOpened = true;
    DWORD openError = 0;
    bool readError = false;
    std::vector<const char*> remaining = {};
    std::vector<const char*> untrusted = {};
    // What became of the log: removed when nothing stays, rewritten when lines stay.
    bool logUpdated = true;
    int exitCode;
};

// As the table reads, a remaining file or a held or locked log gives 1618, while a denied log, a
// read error, an untrusted line or a log not updated gives 1603, even beside a file in use; no log
// at all gives 0.
const UninstallCase kUninstallCases[] = {
    {.name = "EverythingRemoved", .exitCode = 0},
    {.name = "NoLog", .logOpened = false, .logUpdated = false, .exitCode = 0},
    {.name = "FileInUse", .remaining = {"C:\\P\\a.8bf"}, .exitCode = 1618},
    {.name = "LogHeld",
     .logOpened = false,
     .openError = ERROR_SHARING_VIOLATION,
     .logUpdated = false,
     .exitCode = 1618},
    {.name = "LogLocked", .logOpened = false, .openError = ERROR_LOCK_VIOLATION, .logUpdated = false, .exitCode = 1618},
    {.name = "LogDenied", .logOpened = false, .openError = ERROR_ACCESS_DENIED, .logUpdated = false, .exitCode = 1603},
    {.name = "LogIsALink", .logOpened = false, .openError = 0x20000001, .logUpdated = false, .exitCode = 1603},
    {.name = "ReadError", .readError = true, .logUpdated = false, .exitCode = 1603},
    {.name = "LineNotInstalledHere", .untrusted = {"C:\\Windows\\win.ini"}, .exitCode = 1603},
    {.name = "LineNotInstalledHereAndFileInUse",
     .remaining = {"C:\\P\\a.8bf"},
     .untrusted = {"relative.8bf"},
     .exitCode = 1603},
    {.name = "LogNotRemoved", .logUpdated = false, .exitCode = 1603},
    {.name = "LogNotRewritten", .remaining = {"C:\\P\\a.8bf"}, .logUpdated = false, .exitCode = 1603},
};

void PrintTo(const UninstallCase& c, std::ostream* os) { *os << c.name; }

class UninstallExitCode : public ::testing::TestWithParam<UninstallCase> {};

TEST_P(UninstallExitCode, TellsDoneRetryOrFailed) {
    const UninstallCase& c = GetParam();
    UninstallResult result;
    result.logOpened = c.logOpened;
    result.openError = c.openError;
    // A read error is represented by a CFileException carrying ERROR_READ_FAULT in result.error.
    if (c.readError)
        result.error = CFileException(CFileException::genericException, ERROR_READ_FAULT, "install.log");
    for (const char* line : c.remaining)
        result.remaining.Add(line);
    for (const char* line : c.untrusted)
        result.untrusted.Add(line);
    // Lines staying decide which flag logUpdated sets: FileInUse has one remaining line, so
    // logRewritten is true and logRemoved false; EverythingRemoved gets logRemoved;
    // LogNotRewritten gets neither.
    const bool linesStay = !c.remaining.empty() || !c.untrusted.empty();
    result.logRemoved = c.logUpdated && !linesStay;
    result.logRewritten = c.logUpdated && linesStay;
    EXPECT_EQ(c.exitCode, ExitCodeFor(result));
}

INSTANTIATE_TEST_SUITE_P(ExitCode, UninstallExitCode, ::testing::ValuesIn(kUninstallCases),
                         [](const ::testing::TestParamInfo<UninstallCase>& info) { return info.param.name; });

} // namespace
