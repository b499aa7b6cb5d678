// The installer dialog's two layouts, control by control, on 64-bit and 32-bit Windows.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/Driver.h"

namespace {

using namespace e2e;

enum class Layout { Install64, Install32, Uninstall };

struct State {
    bool visible;
    bool enabled;
};

// One row per control of the template; the three columns of a row are the three layouts.
struct Row {
    int id;
    const char* text; // nullptr for pictures and lists, whose window text carries nothing
    State install64, install32, uninstall;
};

// {visible, enabled} pairs, to keep the table readable.
#define SHOWN true, true
#define GREYED true, false
#define HIDDEN false, true

const Row kLayouts[] = {
    {IDOK, "Install", {SHOWN}, {SHOWN}, {HIDDEN}},
    {IDCANCEL, "Cancel", {SHOWN}, {SHOWN}, {SHOWN}},
    {IDC_UNINSTALL, "Un-Install", {HIDDEN}, {HIDDEN}, {SHOWN}},
    {IDC_HOSTS32, nullptr, {SHOWN}, {SHOWN}, {SHOWN}},
    {IDC_EXTRA32, "", {SHOWN}, {SHOWN}, {HIDDEN}},
    {IDC_BROWSE32, "...", {SHOWN}, {SHOWN}, {HIDDEN}},
    {IDC_HOSTS64, nullptr, {SHOWN}, {GREYED}, {HIDDEN}},
    {IDC_EXTRA64, "", {SHOWN}, {GREYED}, {HIDDEN}},
    {IDC_BROWSE64, "...", {SHOWN}, {GREYED}, {HIDDEN}},
    {IDC_EXTRA32_LABEL, "Additional path to Install 32-bit plug-in", {SHOWN}, {SHOWN}, {HIDDEN}},
    {IDC_EXTRA64_LABEL, "Additional path to Install 64-bit plug-in", {SHOWN}, {GREYED}, {HIDDEN}},
    {IDC_HOSTS32_LABEL, nullptr, {SHOWN}, {SHOWN}, {SHOWN}},
    {IDC_HOSTS64_LABEL, "64-bit Plug-in Hosts", {SHOWN}, {GREYED}, {HIDDEN}},
    {IDC_PICTURE32, nullptr, {SHOWN}, {SHOWN}, {HIDDEN}},
    {IDC_PICTURE64, nullptr, {SHOWN}, {SHOWN}, {HIDDEN}},
    {IDC_PICTURE_UNINSTALL, nullptr, {HIDDEN}, {HIDDEN}, {SHOWN}},
};

#undef SHOWN
#undef GREYED
#undef HIDDEN

const char* LabelText(Layout layout) {
    return layout == Layout::Uninstall ? "Installed Files" : "32-bit Plug-in Hosts";
}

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

void ExpectLayout(HWND dialog, Layout layout) {
    std::vector<Control> controls = Controls(dialog);
    ASSERT_EQ(std::size(kLayouts), controls.size()) << "the template's controls and no others";
    for (const Row& row : kLayouts) {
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
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void ExpectDialogFrame(HWND dialog) { EXPECT_EQ("Quorvane", TextOf(dialog)); }

TEST(Layout, InstallModeOn64BitWindows) {
    if (!OnWow64())
        GTEST_SKIP() << "64-bit Windows only";
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    ExpectDialogFrame(run.dialog);
    ExpectLayout(run.dialog, Layout::Install64);
}

TEST(Layout, InstallModeOn32BitWindows) {
    if (OnWow64())
        GTEST_SKIP() << "32-bit Windows only";
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    ExpectDialogFrame(run.dialog);
    ExpectLayout(run.dialog, Layout::Install32);
}

TEST(Layout, UninstallModeAndItsTallerList) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    RECT installPlace;
    SIZE installClient;
    {
        Session install(kit);
        ASSERT_NE(nullptr, install.dialog);
        HWND list = GetDlgItem(install.dialog, IDC_HOSTS32);
        installPlace = PlaceInDialog(install.dialog, list);
        installClient = ClientSize(list);
    }
    Session run(kit, " /x");
    ASSERT_NE(nullptr, run.dialog);
    ExpectDialogFrame(run.dialog);
    ExpectLayout(run.dialog, Layout::Uninstall);

    // The list keeps its place; its outer size becomes its former client width and three times
    // its former client height.
    RECT place = PlaceInDialog(run.dialog, GetDlgItem(run.dialog, IDC_HOSTS32));
    ASSERT_GT(installClient.cy, 0);
    EXPECT_EQ(installPlace.left, place.left);
    EXPECT_EQ(installPlace.top, place.top);
    EXPECT_EQ(installClient.cx, place.right - place.left);
    EXPECT_EQ(3 * installClient.cy, place.bottom - place.top);
    // The lower list has the same template size and keeps it: it shows the former size too.
    EXPECT_EQ(installClient.cy, ClientSize(GetDlgItem(run.dialog, IDC_HOSTS64)).cy);
}

} // namespace
