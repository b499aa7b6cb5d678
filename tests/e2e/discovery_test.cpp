// The folders that discovery finds, as the real dialog shows them: both lists on 64-bit Windows,
// and on 32-bit Windows a lower list that stays empty and greyed whatever is registered.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/Driver.h"
#include "tests/unit/discovery_registry.h"

namespace {

using namespace e2e;
using namespace qvtest;

using Rows = std::vector<std::string>;

TEST(Discovery, WorkedExampleFillsBothLists) {
    if (!OnWow64())
        GTEST_SKIP() << "the 64-bit list is read only on 64-bit Windows";
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    ASSERT_TRUE(kit.MakeFolder("Filters"));
    DriveMapping mapping('E', kit.Folder());
    ASSERT_TRUE(mapping.IsMapped()) << "E: could not be mapped to " << kit.Folder();

    HostRegistry registry;
    for (const Registration& r : std::vector<Registration>{
             {Host::Photoshop32, "11.0", "C:\\Shared\\Plug-ins"},
             {Host::Photoshop32, "12.0", "D:\\PS12\\Plug-ins"},
             {Host::Elements32, "9.0", ""},
             {Host::JascDir, "Editor 9", "C:\\Shared\\Plug-ins"},
             {Host::JascDirectory1, "Editor 9", "E:\\Filters"},
             {Host::Photoshop64, "12.0", "C:\\Program Files\\Adobe\\PS12\\Plug-ins"},
         })
        ASSERT_EQ(ERROR_SUCCESS, registry.Add(r));

    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    EXPECT_EQ((Rows{"C:\\Shared\\Plug-ins", "D:\\PS12\\Plug-ins", "E:\\Filters"}),
              ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)));
    EXPECT_EQ((Rows{"C:\\Program Files\\Adobe\\PS12\\Plug-ins"}), ListRows(GetDlgItem(run.dialog, IDC_HOSTS64)));
    EXPECT_TRUE(ControlById(run.dialog, IDC_HOSTS64).enabled);
    PressEscape(run.dialog);
    EXPECT_TRUE(run.process.WaitForExit());
}

// 32-bit Windows has one registry view: both registrations land in it and feed the upper list.
TEST(Discovery, LowerListStaysEmptyAndGreyedOn32BitWindows) {
    if (OnWow64())
        GTEST_SKIP() << "64-bit Windows fills the lower list";
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    HostRegistry registry;
    ASSERT_EQ(ERROR_SUCCESS, registry.Add({Host::Photoshop32, "11.0", "C:\\Shared\\Plug-ins"}));
    ASSERT_EQ(ERROR_SUCCESS, registry.Add({Host::Photoshop64, "12.0", "C:\\Program Files\\Adobe\\PS12\\Plug-ins"}));

    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    EXPECT_EQ((Rows{"C:\\Shared\\Plug-ins", "C:\\Program Files\\Adobe\\PS12\\Plug-ins"}),
              ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)));
    Control lower = ControlById(run.dialog, IDC_HOSTS64);
    EXPECT_TRUE(lower.visible);
    EXPECT_FALSE(lower.enabled);
    EXPECT_EQ(Rows{}, ListRows(lower.hwnd));
    PressEscape(run.dialog);
    EXPECT_TRUE(run.process.WaitForExit());
}

} // namespace
