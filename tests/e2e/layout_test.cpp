// The installer dialog's two layouts, control by control, on 64-bit and 32-bit Windows.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/Driver.h"
#include "tests/support/Registry.h"

namespace {

using namespace e2e;
using namespace qvtest;

// The three columns of each row: Install64 and Install32 are checked by the install tests, each on
// its own Windows, and Uninstall by the run started with " /x".
enum class Layout { Install64, Install32, Uninstall };

// What a control's window flags must be in one layout, compared field by field with the visible
// and enabled flags that Controls reports.
struct State {
    bool visible;
    bool enabled;
};

// One row per control of the template; the three columns of a row are the three layouts.
struct Row {
    int id;
    const char* text; // nullptr for pictures and lists, whose window text carries nothing
    // Each column is read through Column, so the field order here is the only tie between a row
    // and its layout.
    State install64, install32, uninstall;
};

constexpr State kShown = {.visible = true, .enabled = true};
constexpr State kGreyed = {.visible = true, .enabled = false};
// Hidden but still enabled, unlike kOff: these controls only drop out of sight in uninstall mode.
constexpr State kHidden = {.visible = false, .enabled = true};
// The other mode's action: hidden and disabled, so that no key reaches it.
constexpr State kOff = {.visible = false, .enabled = false};

// ExpectLayout first requires the dialog to hold exactly as many controls as this table has rows,
// so a control added to the template needs a row here. An empty text demands an empty window text,
// while nullptr skips the text check.
const Row kLayouts[] = {
    {.id = IDOK, .text = "Install", .install64 = kShown, .install32 = kShown, .uninstall = kOff},
    {.id = IDCANCEL, .text = "Cancel", .install64 = kShown, .install32 = kShown, .uninstall = kShown},
    {.id = IDC_UNINSTALL, .text = "Un-Install", .install64 = kOff, .install32 = kOff, .uninstall = kShown},
    {.id = IDC_HOSTS32, .text = nullptr, .install64 = kShown, .install32 = kShown, .uninstall = kShown},
    {.id = IDC_EXTRA32, .text = "", .install64 = kShown, .install32 = kShown, .uninstall = kHidden},
    {.id = IDC_BROWSE32, .text = "...", .install64 = kShown, .install32 = kShown, .uninstall = kHidden},
    {.id = IDC_HOSTS64, .text = nullptr, .install64 = kShown, .install32 = kGreyed, .uninstall = kHidden},
    {.id = IDC_EXTRA64, .text = "", .install64 = kShown, .install32 = kGreyed, .uninstall = kHidden},
    {.id = IDC_BROWSE64, .text = "...", .install64 = kShown, .install32 = kGreyed, .uninstall = kHidden},
    {.id = IDC_EXTRA32_LABEL,
     .text = "Additional path to Install 32-bit plug-in",
     .install64 = kShown,
     .install32 = kShown,
     .uninstall = kHidden},
    {.id = IDC_EXTRA64_LABEL,
     .text = "Additional path to Install 64-bit plug-in",
     .install64 = kShown,
     .install32 = kGreyed,
     .uninstall = kHidden},
    {.id = IDC_HOSTS32_LABEL, .text = nullptr, .install64 = kShown, .install32 = kShown, .uninstall = kShown},
    {.id = IDC_HOSTS64_LABEL,
     .text = "64-bit Plug-in Hosts",
     .install64 = kShown,
     .install32 = kGreyed,
     .uninstall = kHidden},
    {.id = IDC_PICTURE32, .text = nullptr, .install64 = kShown, .install32 = kShown, .uninstall = kHidden},
    {.id = IDC_PICTURE64, .text = nullptr, .install64 = kShown, .install32 = kShown, .uninstall = kHidden},
    {.id = IDC_PICTURE_UNINSTALL, .text = nullptr, .install64 = kHidden, .install32 = kHidden, .uninstall = kShown},
};

// The upper list's label is the one control whose text changes with the layout, which is why its
// row carries nullptr and ExpectLayout asks this function instead.
const char* LabelText(Layout layout) {
    return layout == Layout::Uninstall ? "Installed Files" : "32-bit Plug-in Hosts";
}

// Uninstall falls to the default branch, so any further Layout value would also read the uninstall
// column.
const State& Column(const Row& row, Layout layout) {
    switch (layout) {
    case Layout::Install64:
        return row.install64;
    case Layout::Install32:
        return row.install32;
    default:
        return row.uninstall;
    }
}

// An ASSERT inside this helper returns from the helper only, so a count mismatch or a missing
// control skips the remaining rows but the calling test goes on.
void ExpectLayout(HWND dialog, Layout layout) {
    std::vector<Control> controls = Controls(dialog);
    ASSERT_EQ(std::size(kLayouts), controls.size()) << "the template's controls and no others";
    for (const Row& row : kLayouts) {
        // Every row checks through the same lines, so the trace adds the control id to each
        // failure.
        SCOPED_TRACE("control " + std::to_string(row.id));
        Control control = ControlById(dialog, row.id);
        ASSERT_NE(nullptr, control.hwnd);
        const State& expected = Column(row, layout);
        EXPECT_EQ(expected.visible, control.visible);
        EXPECT_EQ(expected.enabled, control.enabled);
        if (row.id == IDC_HOSTS32_LABEL) {
            EXPECT_EQ(LabelText(layout), control.text);
        } else if (row.text) {
            EXPECT_EQ(row.text, control.text);
        }
    }
}

// Position relative to the dialog's client area and outer size of a control.
RECT PlaceInDialog(HWND dialog, HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    // A RECT is laid out as two POINTs, so both corners are mapped from screen coordinates
    // (nullptr source) into the dialog's client coordinates. Left and top then give the place, and
    // right minus left the outer width.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void ExpectDialogFrame(HWND dialog) { EXPECT_EQ("Quorvane", TextOf(dialog)); }

using Rows = std::vector<std::string>;

// Each of the two install layouts is registered only for the prefix of its Windows.
TEST(Layout, InstallModeOn64BitWindows) {
    // A guard: on 32-bit Windows this test fails here rather than comparing against the wrong
    // column.
    ASSERT_TRUE(OnWow64()) << "64-bit Windows only";
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    // Hosts as a typical machine has them, so that both lists show what they are for.
    HostRegistry registry;
    // The Jasc entry is registered by program name rather than version, and both of its folders
    // land in the 32-bit list.
    ASSERT_EQ(ERROR_SUCCESS,
              registry.AddAll({
                  {Host::Photoshop32, "60.0", "C:\\Program Files (x86)\\Adobe\\Adobe Photoshop CS6\\Plug-ins"},
                  {Host::Elements32, "11.0", "C:\\Program Files (x86)\\Adobe\\Photoshop Elements 11\\Plug-Ins"},
                  {Host::JascDir, "Paint Shop Pro 9",
                   "C:\\Program Files (x86)\\Jasc Software Inc\\Paint Shop Pro 9\\Plugins"},
                  {Host::Photoshop64, "60.0", "C:\\Program Files\\Adobe\\Adobe Photoshop CS6 (64 Bit)\\Plug-ins"},
              }));

    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    ExpectDialogFrame(run.dialog);
    ExpectLayout(run.dialog, Layout::Install64);
    // Rows is compared as a vector, so the list must show the hosts in exactly this order. The
    // kill test, by contrast, compares sets.
    EXPECT_EQ((Rows{"C:\\Program Files (x86)\\Adobe\\Adobe Photoshop CS6\\Plug-ins",
                    "C:\\Program Files (x86)\\Adobe\\Photoshop Elements 11\\Plug-Ins",
                    "C:\\Program Files (x86)\\Jasc Software Inc\\Paint Shop Pro 9\\Plugins"}),
              ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)));
    // Only the Photoshop64 entry reaches the lower list.
    EXPECT_EQ((Rows{"C:\\Program Files\\Adobe\\Adobe Photoshop CS6 (64 Bit)\\Plug-ins"}),
              ListRows(GetDlgItem(run.dialog, IDC_HOSTS64)));
    // The screenshot is named after the layout; the check expects the call to report success.
    EXPECT_TRUE(SaveShotIfAsked(run.dialog, "install-64.bmp"));
}

TEST(Layout, InstallModeOn32BitWindows) {
    // The mirror guard: this test fails on 64-bit Windows.
    ASSERT_FALSE(OnWow64()) << "32-bit Windows only";
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    HostRegistry registry;
    ASSERT_EQ(ERROR_SUCCESS, registry.AddAll({
                                 {Host::Photoshop32, "9.0", "C:\\Program Files\\Adobe\\Adobe Photoshop CS2\\Plug-Ins"},
                                 {Host::JascDir, "Paint Shop Pro 9",
                                  "C:\\Program Files\\Jasc Software Inc\\Paint Shop Pro 9\\Plugins"},
                             }));

    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    ExpectDialogFrame(run.dialog);
    ExpectLayout(run.dialog, Layout::Install32);
    EXPECT_EQ((Rows{"C:\\Program Files\\Adobe\\Adobe Photoshop CS2\\Plug-Ins",
                    "C:\\Program Files\\Jasc Software Inc\\Paint Shop Pro 9\\Plugins"}),
              ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)));
    // On 32-bit Windows the lower list is greyed and holds no rows even with hosts registered.
    EXPECT_EQ(Rows{}, ListRows(GetDlgItem(run.dialog, IDC_HOSTS64)));
    EXPECT_TRUE(SaveShotIfAsked(run.dialog, "install-32.bmp"));
}

TEST(Layout, UninstallModeAndItsTallerList) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    RECT installPlace;
    SIZE installClient;
    {
        // The block ends this install-mode Session before install.log is written and the uninstall
        // run starts. Only the list's place and client size are kept from it.
        Session install(kit);
        ASSERT_NE(nullptr, install.dialog);
        HWND list = GetDlgItem(install.dialog, IDC_HOSTS32);
        installPlace = PlaceInDialog(install.dialog, list);
        installClient = ClientSize(list);
    }
    // Written with CRLF line ends, one path per line. The uninstall list must show them in file
    // order, mixing 32-bit and 64-bit folders in the one upper list.
    const Rows logged = {
        "C:\\Program Files (x86)\\Adobe\\Adobe Photoshop CS6\\Plug-ins\\QuorvaneSharpen.8bf",
        "C:\\Program Files (x86)\\Adobe\\Adobe Photoshop CS6\\Plug-ins\\QuorvaneDenoise.8bf",
        "C:\\Program Files (x86)\\Jasc Software Inc\\Paint Shop Pro 9\\Plugins\\QuorvaneSharpen.8bf",
        "C:\\Program Files (x86)\\Jasc Software Inc\\Paint Shop Pro 9\\Plugins\\QuorvaneDenoise.8bf",
        "C:\\Program Files\\Adobe\\Adobe Photoshop CS6 (64 Bit)\\Plug-ins\\QuorvaneSharpen64.8bf",
        "C:\\Program Files\\Adobe\\Adobe Photoshop CS6 (64 Bit)\\Plug-ins\\QuorvaneDenoise64.8bf",
    };
    std::string log;
    for (const std::string& line : logged)
        log += line + "\r\n";
    ASSERT_TRUE(kit.Write("install.log", log));

    // The leading space separates " /x" from whatever Session puts before it on the command line;
    // this argument selects uninstall mode.
    Session run(kit, " /x");
    ASSERT_NE(nullptr, run.dialog);
    ExpectDialogFrame(run.dialog);
    ExpectLayout(run.dialog, Layout::Uninstall);
    EXPECT_EQ(logged, ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)));

    // The list keeps its place; its outer size becomes its former client width and three times
    // its former client height.
    RECT place = PlaceInDialog(run.dialog, GetDlgItem(run.dialog, IDC_HOSTS32));
    // Without a positive height the threefold check below would pass trivially as 0 == 0.
    ASSERT_GT(installClient.cy, 0);
    EXPECT_EQ(installPlace.left, place.left);
    EXPECT_EQ(installPlace.top, place.top);
    // For example, a former client area of 300 by 100 must give an outer size of 300 by 300. Width
    // is compared with the client width, so the former border no longer counts.
    EXPECT_EQ(installClient.cx, place.right - place.left);
    EXPECT_EQ(3 * installClient.cy, place.bottom - place.top);
    // The lower list has the same template size and keeps it: it shows the former size too.
    EXPECT_EQ(installClient.cy, ClientSize(GetDlgItem(run.dialog, IDC_HOSTS64)).cy);
    // The documents show the 64-bit system.
    if (OnWow64())
        EXPECT_TRUE(SaveShotIfAsked(run.dialog, "uninstall.bmp"));
}

} // namespace
