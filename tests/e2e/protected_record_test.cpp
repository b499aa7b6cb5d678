// Un-Install deletes only what the program itself installed from this folder: a line added to
// install.log afterwards is listed but left alone and named, a log that is a link or has other
// names is refused, a file planted where the rewrite could write is never written through, and the
// record of what was installed is kept where only administrators may write.
#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/Driver.h"
#include "tests/e2e/InstallFixture.h"
#include "tests/support/FileTree.h"
#include "tests/support/HeldFile.h"
#include "tests/support/WineHost.h"

namespace {

using namespace e2e;
using qvtest::Holder;

const char kLeftAlone[] = "This line of the list was not installed from this folder, so it was left alone:\n\n";
const char kLinked[] = "It is a link to another file, or has other names, so it was left alone.";

// A Unix symbolic link, which Wine shows to Windows programs as the file it leads to.
bool MakeSymbolicLink(const std::string& link, const std::string& target) {
    const std::string unixLink = qvtest::UnixPathOf(link);
    if (unixLink.empty() ||
        !qvtest::StartUnixProgram("Z:\\bin\\ln", "ln -s \"" + qvtest::UnixPathOf(target) + "\" \"" + unixLink + "\""))
        return false;
    // ln hands back no process to wait for: wait for the link to lead somewhere.
    return WaitUntil([&] { return qvtest::Exists(link); });
}

using Protected = InstallFixture;

TEST_F(Protected, LineAddedAfterTheInstallIsListedButLeftAloneAndNamed) {
    Register();
    const Rows destinations = InstallThroughTheDialog();
    ASSERT_FALSE(destinations.empty());
    ASSERT_TRUE(m_kit.Write("victims\\hosts", "127.0.0.1 localhost\r\n"));
    const std::string victim = m_kit.Path("victims\\hosts");
    const std::string tampered = Lines(destinations) + victim + "\r\n";
    ASSERT_TRUE(m_kit.Write("install.log", tampered));

    Rows listed = destinations;
    listed.push_back(victim);
    Session run(m_kit, " /x");
    PressUninstall(listed, run);
    MessageBoxInfo box = WaitForMessageBox(run.process.Id(), m_kit.DisplayName());
    ASSERT_NE(nullptr, box.hwnd);
    EXPECT_EQ(kLeftAlone + victim, box.text);
    PressButton(GetDlgItem(box.hwnd, IDOK));
    ExpectQuietEnd(run);

    EXPECT_EQ("127.0.0.1 localhost\r\n", m_kit.Read("victims\\hosts"));
    EXPECT_EQ(victim + "\r\n", m_kit.Read("install.log"));
    ExpectInstalled({});
}

enum class Link { Symbolic, Hard };
enum class Mode { Install, Uninstall };

struct LinkCase {
    const char* name;
    Link link;
    Mode mode;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class LinkedLog : public InstallFixture, public ::testing::WithParamInterface<LinkCase> {};

// install.log made a link to another file: the install copies but writes nothing there, the
// uninstall removes nothing; each says so, naming the log; the other file stays as it was.
TEST_P(LinkedLog, IsLeftAloneAndNamed) {
    const LinkCase& c = GetParam();
    Register();
    Rows destinations;
    if (c.mode == Mode::Uninstall) {
        destinations = InstallThroughTheDialog();
        ASSERT_FALSE(destinations.empty());
        ASSERT_TRUE(m_kit.Write("elsewhere\\list.txt", m_kit.Read("install.log")));
        ASSERT_TRUE(DeleteFileA(m_kit.Path("install.log").c_str()));
    } else {
        ASSERT_TRUE(m_kit.Write("elsewhere\\list.txt", "precious\r\n"));
    }
    const std::string other = m_kit.Path("elsewhere\\list.txt");
    const std::string before = m_kit.Read("elsewhere\\list.txt");
    if (c.link == Link::Symbolic)
        ASSERT_TRUE(MakeSymbolicLink(m_kit.Path("install.log"), other));
    else
        ASSERT_TRUE(CreateHardLinkA(m_kit.Path("install.log").c_str(), other.c_str(), nullptr));

    const bool uninstall = c.mode == Mode::Uninstall;
    Session run(m_kit, uninstall ? " /x" : "");
    ASSERT_NE(nullptr, run.dialog);
    if (uninstall)
        EXPECT_TRUE(ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)).empty()) << "a linked log is not listed";
    PressButton(GetDlgItem(run.dialog, uninstall ? IDC_UNINSTALL : IDOK));
    MessageBoxInfo box = WaitForMessageBox(run.process.Id(), m_kit.DisplayName());
    ASSERT_NE(nullptr, box.hwnd);
    const std::string log = m_kit.Path("install.log");
    if (uninstall)
        EXPECT_EQ("The list of installed files could not be opened:\n" + log + "\n    " + kLinked +
                      "\n\nNothing was removed.",
                  box.text);
    else
        EXPECT_EQ("The list of installed files could not be written to\n" + log + "\n    " + kLinked +
                      "\n\nUn-Install will not be able to remove the files that were installed.",
                  box.text);
    PressButton(GetDlgItem(box.hwnd, IDOK));
    ExpectQuietEnd(run);

    EXPECT_EQ(before, m_kit.Read("elsewhere\\list.txt"));
    ExpectInstalled(uninstall ? destinations : Destinations(Expected32(m_kit.Path("hosts\\pse32\\")), Expected64()));
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedLog,
                         ::testing::Values(LinkCase{"SymbolicInstall", Link::Symbolic, Mode::Install},
                                           LinkCase{"SymbolicUninstall", Link::Symbolic, Mode::Uninstall},
                                           LinkCase{"HardInstall", Link::Hard, Mode::Install},
                                           LinkCase{"HardUninstall", Link::Hard, Mode::Uninstall}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// The log is rewritten after a partial uninstall through a file of a fresh name: a link planted
// under the name a rewrite might use leads nowhere it could write.
TEST_F(Protected, PlantedTemporaryLinkIsNeverWrittenThrough) {
    Register();
    const Rows destinations = InstallThroughTheDialog();
    ASSERT_FALSE(destinations.empty());
    ASSERT_TRUE(m_kit.Write("victims\\target.txt", "untouched"));
    const std::string planted = m_kit.Path("install.log.tmp");
    ASSERT_TRUE(MakeSymbolicLink(planted, m_kit.Path("victims\\target.txt")));

    const std::string held = destinations[0];
    Holder holder(held);
    ASSERT_TRUE(holder.Held());
    Session run(m_kit, " /x");
    PressUninstall(destinations, run);
    MessageBoxInfo box = WaitForMessageBox(run.process.Id(), m_kit.DisplayName());
    ASSERT_NE(nullptr, box.hwnd);
    PressButton(GetDlgItem(box.hwnd, IDOK));
    ExpectQuietEnd(run);
    holder.Release();

    EXPECT_EQ(held + "\r\n", m_kit.Read("install.log"));
    EXPECT_EQ("untouched", m_kit.Read("victims\\target.txt"));
    EXPECT_EQ("untouched", m_kit.Read("install.log.tmp")) << "the planted link still leads to the target";
}

// Write rights in an access list: anything that changes the folder, its files or its rights.
const ACCESS_MASK kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                                 FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) { return IsWellKnownSid(sid, type) != FALSE; }

// The user this program runs as, which Wine reports as the owner of what an administrator's
// program makes (it keeps no access lists of its own, only the Unix owner and mode).
std::vector<BYTE> ProcessUser() {
    HANDLE token = nullptr;
    std::vector<BYTE> user;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return user;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
        user.assign(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
    }
    CloseHandle(token);
    return user;
}

// Who may change the path, by its access list as the system reads it back: SIDs as text.
std::vector<std::string> Writers(const std::string& path) {
    std::vector<std::string> writers;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD status = GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                         &dacl, nullptr, &descriptor);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), status) << path;
    if (status != ERROR_SUCCESS)
        return writers;
    if (!dacl) {
        writers.push_back("<no access list: everyone>");
    } else {
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            ACE_HEADER* header = nullptr;
            if (!GetAce(dacl, i, reinterpret_cast<void**>(&header)) || header->AceType != ACCESS_ALLOWED_ACE_TYPE)
                continue;
            auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
            if (!(ace->Mask & kWriteRights))
                continue;
            char* text = nullptr;
            PSID sid = &ace->SidStart;
            ConvertSidToStringSidA(sid, &text);
            writers.push_back(text ? text : "?");
            LocalFree(text);
        }
    }
    LocalFree(descriptor);
    return writers;
}

TEST_F(Protected, RecordFolderMayBeChangedOnlyByAdministrators) {
    Register();
    ASSERT_FALSE(InstallThroughTheDialog().empty());
    char common[MAX_PATH] = "";
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common)));
    const std::string folder = std::string(common) + "\\Quorvane";
    std::vector<std::string> paths = {folder};
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*.log").c_str(), &entry);
    ASSERT_NE(INVALID_HANDLE_VALUE, find) << "no record in " << folder;
    do
        paths.push_back(folder + "\\" + entry.cFileName);
    while (FindNextFileA(find, &entry));
    FindClose(find);

    // SYSTEM, Administrators and, under Wine, the administrator's own user stand for the owner.
    std::vector<BYTE> self = ProcessUser();
    char* selfText = nullptr;
    ASSERT_FALSE(self.empty());
    ConvertSidToStringSidA(self.data(), &selfText);
    const std::string allowedUser = selfText ? selfText : "";
    LocalFree(selfText);
    BOOL admin = FALSE;
    BYTE adminSid[SECURITY_MAX_SID_SIZE];
    DWORD adminSize = sizeof adminSid;
    ASSERT_TRUE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, adminSid, &adminSize));
    ASSERT_TRUE(CheckTokenMembership(nullptr, adminSid, &admin));
    ASSERT_TRUE(admin) << "the program runs as an administrator here";
    for (const std::string& path : paths) {
        for (const std::string& writer : Writers(path))
            EXPECT_TRUE(writer == "S-1-5-18" || writer == "S-1-5-32-544" || writer == allowedUser)
                << path << " may be changed by " << writer;
    }
}

} // namespace
