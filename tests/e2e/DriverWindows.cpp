// The program's windows and controls, reached through window messages from this process.
#include "tests/e2e/Driver.h"

namespace e2e {

namespace {

const char kDialogClass[] = "#32770";
const int kMessageTextId = 0xFFFF;

bool IsMessageBox(HWND window) { return GetDlgItem(window, kMessageTextId) != nullptr; }

} // namespace

std::string ClassOf(HWND window) {
    char name[256] = {};
    // A failed call leaves the zeroed buffer untouched, so it yields an empty string; longer class
    // names are cut to 255 characters.
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window) {
    DWORD_PTR length = 0;
    // SMTO_ABORTIFHUNG with kTimeoutMs lets a hung window give an empty string instead of blocking
    // the test.
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &length))
        return "";
    // WM_GETTEXT counts the terminator in its buffer size, hence the extra character.
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG,
                        kTimeoutMs, &copied);
    // The copied count leaves out the terminator and can be below the reported length; it stays 0
    // if the second send fails, which leaves the text empty.
    text.resize(copied);
    return text;
}

namespace {

// The strings are held by reference, so a search is valid only while TopLevelWindows runs.
struct TopLevelSearch {
    DWORD processId;
    const std::string& className;
    const std::string& caption;
    std::vector<HWND> found;
};

// It always returns TRUE so enumeration visits every window; the process and visibility checks
// come before the checks that send messages.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<TopLevelSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window) && ClassOf(window) == search->className &&
        TextOf(window) == search->caption)
        search->found.push_back(window);
    return TRUE;
}

} // namespace

std::vector<HWND> TopLevelWindows(DWORD processId, const std::string& className, const std::string& caption) {
    TopLevelSearch search{processId, className, caption, {}};
    EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A match is kept once seen, so the wait ends at the first poll that finds a non-message-box
// dialog; the result is null on timeout.
HWND WaitForDialog(DWORD processId, const std::string& caption, DWORD timeoutMs) {
    HWND dialog = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : TopLevelWindows(processId, kDialogClass, caption))
                if (!IsMessageBox(window))
                    dialog = window;
            return dialog != nullptr;
        },
        timeoutMs);
    return dialog;
}

// A window that is still alive but hidden also counts as gone.
bool WaitUntilGone(HWND window, DWORD timeoutMs) {
    return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

// Only direct children are listed, in the order GW_HWNDNEXT walks them; their own children are
// not.
std::vector<Control> Controls(HWND parent) {
    std::vector<Control> controls;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        Control control;
        control.hwnd = child;
        control.id = GetDlgCtrlID(child);
        control.className = ClassOf(child);
        control.text = TextOf(child);
        control.visible = IsWindowVisible(child) != FALSE;
        control.enabled = IsWindowEnabled(child) != FALSE;
        GetWindowRect(child, &control.rect);
        controls.push_back(control);
    }
    return controls;
}

// With duplicate ids the first child wins; an unknown id gives a value-initialized Control.
Control ControlById(HWND parent, int id) {
    for (const Control& control : Controls(parent))
        if (control.id == id)
            return control;
    return {};
}

std::vector<std::string> ListRows(HWND list) {
    std::vector<std::string> rows;
    // The wide messages read the row text as stored, and it is then converted to the ANSI code
    // page.
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        LRESULT length = SendMessageW(list, LB_GETTEXTLEN, row, 0);
        // LB_ERR is negative, so reading stops at the first row that cannot be measured.
        if (length < 0)
            break;
        std::wstring wide(length + 1, L'\0');
        LRESULT copied = SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(&wide[0]));
        wide.resize(copied < 0 ? 0 : copied);
        // The first call only measures the bytes needed and the second converts; an empty row
        // gives 0 bytes and an empty string.
        int bytes =
            WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
        std::string text(bytes, '\0');
        if (bytes > 0)
            WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &text[0], bytes, nullptr,
                                nullptr);
        rows.push_back(text);
    }
    return rows;
}

SIZE ClientSize(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

MessageBoxInfo FindMessageBox(DWORD processId, const std::string& caption) {
    MessageBoxInfo info;
    for (HWND window : TopLevelWindows(processId, kDialogClass, caption)) {
        if (!IsMessageBox(window))
            continue;
        info.hwnd = window;
        info.text = TextOf(GetDlgItem(window, kMessageTextId));
        for (const Control& control : Controls(window))
            if (control.visible && control.className == "Button")
                info.buttons.push_back(control.id);
    }
    return info;
}

MessageBoxInfo WaitForMessageBox(DWORD processId, const std::string& caption, DWORD timeoutMs) {
    MessageBoxInfo info;
    // Each poll assigns the latest result, so after a timeout info holds the last failed search
    // with a null hwnd.
    WaitUntil([&] { return (info = FindMessageBox(processId, caption)).hwnd != nullptr; }, timeoutMs);
    return info;
}

void Click(HWND dialog, int id) {
    // Posted, so it returns before the dialog acts; the lParam carries the control's handle as a
    // real notification would, null if no child has that id.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// BM_CLICK makes the button send its own notification to its parent, as a mouse click would.
void PressButton(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

void SysCommand(HWND window, WPARAM command) { PostMessageA(window, WM_SYSCOMMAND, command, 0); }

namespace {

// The focus and active window of the window's thread; all null when the thread cannot be read.
GUITHREADINFO ThreadStateOf(HWND window) {
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui))
        return GUITHREADINFO{};
    return gui;
}

} // namespace

HWND FocusedWindow(HWND window) { return ThreadStateOf(window).hwndFocus; }

bool Settled(HWND window) {
    DWORD_PTR ignored = 0;
    // An answer means the window's thread is pumping messages again; false when it is hung or
    // silent for kTimeoutMs.
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &ignored) != 0;
}

bool FocusControl(HWND dialog, HWND control, DWORD timeoutMs) {
    // Focus cannot move inside the dialog until it is the active window of its thread.
    if (!WaitUntil([&] { return ThreadStateOf(dialog).hwndActive == dialog; }, timeoutMs))
        return false;
    // lParam TRUE tells the dialog that wParam is the control's handle, not a direction.
    PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    // The message was posted, so the focus is polled until it has moved.
    return WaitUntil([&] { return FocusedWindow(dialog) == control; }, timeoutMs);
}

DWORD DefaultButton(HWND dialog) {
    DWORD_PTR answer = 0;
    // The answer is returned whole, DC_HASDEFID in its high word and the id in its low word, or 0
    // when the dialog does not reply.
    if (!SendMessageTimeoutA(dialog, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &answer))
        return 0;
    return static_cast<DWORD>(answer);
}

namespace {

// The key goes where the keyboard would deliver it, the focused control of the dialog, so that the
// dialog's message loop hands it to the dialog manager.
void PressKey(HWND dialog, UINT key) {
    HWND target = dialog;
    HWND focus = FocusedWindow(dialog);
    // Focus held by a window outside this dialog is ignored, and the key then goes to the dialog
    // itself.
    if (focus && (focus == dialog || IsChild(dialog, focus)))
        target = focus;
    const UINT scan = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    // The lParam holds a repeat count of 1 in bits 0 to 15 and the scan code from bit 16; the
    // key-up also sets bit 30, key previously down, and bit 31, key being released.
    PostMessageA(target, WM_KEYDOWN, key, 1 | (scan << 16));
    PostMessageA(target, WM_KEYUP, key, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

} // namespace

void PressEscape(HWND dialog) { PressKey(dialog, VK_ESCAPE); }

void PressEnter(HWND dialog) { PressKey(dialog, VK_RETURN); }

} // namespace e2e
