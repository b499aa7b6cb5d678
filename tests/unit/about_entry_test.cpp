// The About entry closes the system menu, directly below a separator.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "ui/AboutDlg.h"

namespace {

// Owns a STATIC window made with the given style, so the style alone decides whether the window
// has a system menu; the destructor destroys it when the test ends.
class Window {
public:
    explicit Window(DWORD style)
        : m_hwnd(CreateWindowExA(0, "STATIC", "probe", style, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr)) {}
    ~Window() { DestroyWindow(m_hwnd); }
    HWND get() const { return m_hwnd; }

private:
    HWND m_hwnd;
};

// Reads an item's text by position into a zeroed 128-byte buffer, so an item without text compares
// as an empty string.
std::string ItemText(HMENU menu, int pos) {
    char text[128] = {};
    GetMenuStringA(menu, pos, text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST(AboutEntry, IsTheLastItemBelowASeparator) {
    Window window(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    ASSERT_NE(nullptr, window.get());
    HMENU menu = GetSystemMenu(window.get(), FALSE);
    ASSERT_NE(nullptr, menu);
    // Counted before the call so the test can require exactly two new items: the separator at
    // count - 2 and the entry at count - 1.
    int before = GetMenuItemCount(menu);

    AddAboutEntry(window.get());

    int count = GetMenuItemCount(menu);
    ASSERT_EQ(before + 2, count);
    EXPECT_EQ(static_cast<UINT>(IDM_ABOUTBOX), GetMenuItemID(menu, count - 1));
    EXPECT_EQ("&About Quorvane...", ItemText(menu, count - 1));
    // The entry must be usable as added: none of the grayed, disabled or checked bits may be set.
    EXPECT_EQ(0u, GetMenuState(menu, count - 1, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
    EXPECT_TRUE(GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR);
}

TEST(AboutEntry, NothingWithoutASystemMenu) {
    Window window(WS_POPUP);
    ASSERT_NE(nullptr, window.get());
    // WS_POPUP without WS_SYSMENU gives no system menu; this precondition makes sure the call
    // below really meets that case.
    ASSERT_EQ(nullptr, GetSystemMenu(window.get(), FALSE));
    AddAboutEntry(window.get()); // must not fail
}

} // namespace
