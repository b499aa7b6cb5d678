// The folders that discovery finds, as the real dialog shows them: both lists on 64-bit Windows,
// and on 32-bit Windows a lower list that stays empty and greyed whatever is registered.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/Driver.h"
#include "tests/support/FileTree.h"
#include "tests/support/Registry.h"
#include "tests/support/WineHost.h"

namespace {

using namespace e2e;
using namespace qvtest;

using Rows = std::vector<std::string>;

// The registry of the worked example; E: is mapped to the kit, whose Filters folder exists or not.
struct ExampleCase {
    const char* name;
    bool filtersExist;
    Rows upper;
};

const ExampleCase kExamples[] = {
    {"FiltersFolderExists", true, {"C:\\Shared\\Plug-ins", "D:\\PS12\\Plug-ins", "E:\\Filters"}},
    {"FiltersFolderMissing", false, {"C:\\Shared\\Plug-ins", "D:\\PS12\\Plug-ins"}},
};

// Registered for 64-bit Windows only, the one that reads the 64-bit list.
class WorkedExample : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(WorkedExample, FillsBothLists) {
    ASSERT_TRUE(OnWow64()) << "the 64-bit list is read only on 64-bit Windows";
    const ExampleCase& c = GetParam();
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    if (c.filtersExist)
        ASSERT_TRUE(kit.MakeFolder("Filters"));
    DriveMapping mapping('E', kit.Folder());
    ASSERT_TRUE(mapping.IsMapped()) << "E: could not be mapped to " << kit.Folder();
    ASSERT_EQ(c.filtersExist, Exists("E:\\Filters"));

    HostRegistry registry;
    ASSERT_EQ(ERROR_SUCCESS, registry.AddAll(WorkedExampleHosts()));

    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    EXPECT_EQ(c.upper, ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)));
    EXPECT_EQ((Rows{"C:\\Program Files\\Adobe\\PS12\\Plug-ins"}), ListRows(GetDlgItem(run.dialog, IDC_HOSTS64)));
    EXPECT_TRUE(ControlById(run.dialog, IDC_HOSTS64).enabled);
    PressEscape(run.dialog);
    EXPECT_TRUE(run.process.WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(Discovery, WorkedExample, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<ExampleCase>& info) { return info.param.name; });

// 32-bit Windows has one registry view: both registrations land in it and feed the upper list.
// Registered for 32-bit Windows only.
TEST(Discovery, LowerListStaysEmptyAndGreyedOn32BitWindows) {
    ASSERT_FALSE(OnWow64()) << "64-bit Windows fills the lower list";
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
