// The exit code of real installs and uninstalls: files in use or read-only, a missing folder, a log
// that another process holds, with and without the unattended run's stop on a held log.
#include "TestSupport.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "install/ExitCode.h"
#include "install/Install.h"
#include "install/InstallRecord.h"
#include "tests/support/FileTree.h"
#include "tests/support/HeldFile.h"
#include "tests/support/TableText.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace qvtest;

// The one condition a case sets up before the install; every obstacle except LogHeld concerns
// d1\a.8bf, and LogHeld concerns app\install.log.
enum class Obstacle { None, DestinationInUse, DestinationReadOnly, FolderMissing, LogHeld };

// Each case gives name, attempted, heldDestination, log and exitCode; obstacle,
// copyNothingWhenLogHeld, failed and failedInUse keep their defaults unless a case sets them.
struct InstallCase {
    const char* name;
    Obstacle obstacle = Obstacle::None;
    bool copyNothingWhenLogHeld = false;
    // Compared with the InstallResult counters; LogHeldUnattended expects 0 attempted, so nothing
    // is copied when the held log stops the run.
    int attempted;
    int failed = 0;
    int failedInUse = 0;
    // What the destination that the obstacle concerns holds afterwards, and the log.
    const char* heldDestination;
    // The expected bytes of install.log, passed through Expand with the temp folder's path before
    // the comparison; an empty string means the log file exists but was left empty.
    const char* log;
    int exitCode;
};

// Two folders, d1 and d2, each receiving a.8bf; the obstacle concerns d1\a.8bf.
const InstallCase kInstallCases[] = {
    {.name = "Clean",
     .attempted = 2,
     .heldDestination = "payload",
     .log = "%T\\d1\\a.8bf\r\n%T\\d2\\a.8bf\r\n",
     .exitCode = 0},
    {.name = "DestinationInUse",
     .obstacle = Obstacle::DestinationInUse,
     .attempted = 2,
     .failed = 1,
     .failedInUse = 1,
     .heldDestination = "old",
     .log = "%T\\d1\\a.8bf\r\n%T\\d2\\a.8bf\r\n",
     .exitCode = 1618},
    {.name = "DestinationReadOnly",
     .obstacle = Obstacle::DestinationReadOnly,
     .attempted = 2,
     .failed = 1,
     .failedInUse = 1,
     .heldDestination = "old",
     .log = "%T\\d1\\a.8bf\r\n%T\\d2\\a.8bf\r\n",
     .exitCode = 1618},
    {.name = "FolderMissing",
     .obstacle = Obstacle::FolderMissing,
     .attempted = 2,
     .failed = 1,
     .heldDestination = "<missing>",
     .log = "%T\\d1\\a.8bf\r\n%T\\d2\\a.8bf\r\n",
     .exitCode = 1603},
    // The dialog's install copies all the same and warns.
    {.name = "LogHeldInTheDialog",
     .obstacle = Obstacle::LogHeld,
     .attempted = 2,
     .heldDestination = "payload",
     .log = "",
     .exitCode = 1618},
    {.name = "LogHeldUnattended",
     .obstacle = Obstacle::LogHeld,
     .copyNothingWhenLogHeld = true,
     .attempted = 0,
     .heldDestination = "<missing>",
     .log = "",
     .exitCode = 1618},
    {.name = "UnattendedWithFreeLog",
     .copyNothingWhenLogHeld = true,
     .attempted = 2,
     .heldDestination = "payload",
     .log = "%T\\d1\\a.8bf\r\n%T\\d2\\a.8bf\r\n",
     .exitCode = 0},
};

// Prints just the case name, so a failing case is reported by name.
void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

// The protected record an install leaves beside the test's log goes with the test.
struct RecordRemoval {
    std::string path;
    // Deletes the record when the test's scope ends, whichever expectations failed, so no record
    // outlives its temp folder.
    ~RecordRemoval() { ::DeleteFileA(path.c_str()); }
};

class InstallOutcome : public ::testing::TestWithParam<InstallCase> {};

TEST_P(InstallOutcome, GivesItsExitCode) {
    const InstallCase& c = GetParam();
    TempFolder temp;
    MakeFolder(temp / "app");
    MakeFolder(temp / "app\\plugin32");
    // The payload comes from app\plugin32, beside the log in app, and reaches d1 and d2 as a.8bf
    // holding "payload".
    WriteWholeFile(temp / "app\\plugin32\\a.8bf", "payload");
    if (c.obstacle != Obstacle::FolderMissing)
        MakeFolder(temp / "d1");
    MakeFolder(temp / "d2");
    const std::string held = temp / "d1\\a.8bf";
    const std::string log = temp / "app\\install.log";
    // Holds a file open only for the in-use and held-log cases; the other cases leave it empty.
    std::optional<InUse> holder;
    if (c.obstacle == Obstacle::DestinationInUse || c.obstacle == Obstacle::DestinationReadOnly)
        WriteWholeFile(held, "old");
    if (c.obstacle == Obstacle::DestinationInUse)
        holder.emplace(held);
    // A read-only destination is expected to fail like one in use: the table gives failedInUse 1
    // and exit code 1618 for it.
    if (c.obstacle == Obstacle::DestinationReadOnly)
        ASSERT_TRUE(::SetFileAttributesA(held.c_str(), FILE_ATTRIBUTE_READONLY));
    if (c.obstacle == Obstacle::LogHeld) {
        // The log must exist before it can be held; the held cases then expect it still empty.
        WriteWholeFile(log, "");
        holder.emplace(log);
    }
    if (holder)
        ASSERT_TRUE(holder->held());

    InstallRequest request;
    request.logPath = log.c_str();
    request.exeFolder = (temp / "app").c_str();
    request.folders32.Add((temp / "d1").c_str());
    request.folders32.Add((temp / "d2").c_str());
    request.copyNothingWhenLogHeld = c.copyNothingWhenLogHeld;
    // The record path is taken before the install so the file is removed even when the install
    // writes one.
    RecordRemoval record{RecordPathFor(log.c_str()).str()};
    const InstallResult result = InstallPayload(request);
    // Released before the results are read back, so ReadBytes can open the held destination or
    // log.
    holder.reset();

    EXPECT_EQ(c.attempted, result.copiesAttempted);
    EXPECT_EQ(c.failed, result.copiesFailed);
    EXPECT_EQ(c.failedInUse, result.copiesFailedInUse);
    EXPECT_EQ(c.exitCode, ExitCodeFor(result));
    // value_or turns a file that does not exist into the "<missing>" text the table uses, as in
    // FolderMissing and LogHeldUnattended.
    EXPECT_EQ(c.heldDestination, ReadBytes(held).value_or("<missing>"));
    EXPECT_EQ(Expand(c.log, temp.path()), ReadBytes(log).value_or("<missing>"));
    // With nothing attempted the install must leave no record behind.
    if (c.attempted == 0)
        EXPECT_FALSE(Exists(record.path)) << "a run that copies nothing writes no record";
    ::SetFileAttributesA(held.c_str(), FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(ExitCode, InstallOutcome, ::testing::ValuesIn(kInstallCases),
                         [](const ::testing::TestParamInfo<InstallCase>& info) { return info.param.name; });

} // namespace
