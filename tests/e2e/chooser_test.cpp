// The folder chooser behind the two "..." buttons, driven through the real browse window: what it
// shows, how typed paths are tested, created and added to the lists.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/Driver.h"
#include "tests/support/Registry.h"
#include "tests/support/System.h"

#include <commctrl.h>

namespace {

using namespace e2e;

const char kChooserCaption[] = "Select Directory";
const int kTitleId = 14146;
const int kStatusLineId = 14147;
const int kTreeId = 14145;

// The controls that one "..." button feeds, and those of the other button.
struct Column {
    int button, list, edit, otherList, otherEdit;
    const char* title; // the chooser's title line
};
const Column k32 = {.button = IDC_BROWSE32,
                    .list = IDC_HOSTS32,
                    .edit = IDC_EXTRA32,
                    .otherList = IDC_HOSTS64,
                    .otherEdit = IDC_EXTRA64,
                    .title = "Plug-in folder"};
const Column k64 = {.button = IDC_BROWSE64,
                    .list = IDC_HOSTS64,
                    .edit = IDC_EXTRA64,
                    .otherList = IDC_HOSTS32,
                    .otherEdit = IDC_EXTRA32,
                    .title = "64-bit Plug-in folder"};

std::string Question(const std::string& path) {
    return "The folder:\n\n" + path + "\n\ndoes not exist. Do you want the folder to be created?";
}
std::string Invalid(const std::string& path) { return "The folder:\n\n" + path + "\n\nis invalid. Please reenter."; }
std::string NotCreatable(const std::string& path) {
    return "The folder:\n\n" + path + "\n\ncan not be created. Please double check.";
}

// "@" at the start of a path stands for the kit's folder.
std::string At(const Kit& kit, const std::string& path) {
    return !path.empty() && path[0] == '@' ? kit.Folder() + path.substr(1) : path;
}

class Chooser {
public:
    // Message boxes are captioned with the display name of the kit's program.
    Chooser(const Session& run, const Column& column, const std::string& boxCaption = "Quorvane")
        : m_run(run), m_boxCaption(boxCaption) {
        Click(run.dialog, column.button);
        m_window = WaitForDialog(run.process.Id(), kChooserCaption);
        if (m_window)
            WaitUntil([&] { return PathBox() != nullptr; });
    }
    HWND Window() const { return m_window; }
    HWND PathBox() const { return GetDlgItem(m_window, IDC_PATH_EDIT); }
    std::string Path() const { return TextOf(PathBox()); }
    bool Open() const { return IsWindow(m_window) && IsWindowVisible(m_window); }

    // Sets the path box's text as typing would, so the box reports the change.
    bool Type(const std::string& text) const {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(PathBox(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                                   kTimeoutMs, &result) != 0;
    }
    void Press(int id) const { Click(m_window, id); }
    // Moves the keyboard focus to the tree, so that a refusal has to bring it back to the path box.
    bool FocusTree() const { return FocusControl(m_window, GetDlgItem(m_window, kTreeId)); }
    // Presses the button and waits until the window has closed and the dialog has caught up.
    bool PressAndClose(int id) const {
        Press(id);
        return WaitUntilGone(m_window) && Settled(m_run.dialog);
    }
    MessageBoxInfo WaitForBox() const { return WaitForMessageBox(m_run.process.Id(), m_boxCaption); }
    // Answers the box and waits until the focus is back in the path box of the open window.
    bool AnswerAndStay(const MessageBoxInfo& box, int answer) const {
        Click(box.hwnd, answer);
        return WaitUntilGone(box.hwnd) && WaitUntil([&] { return FocusedWindow(m_window) == PathBox(); }) && Open();
    }

private:
    const Session& m_run;
    std::string m_boxCaption;
    HWND m_window = nullptr;
};

std::vector<std::string> Rows(const Session& run, int list) { return ListRows(GetDlgItem(run.dialog, list)); }
std::string EditText(const Session& run, int edit) { return TextOf(GetDlgItem(run.dialog, edit)); }

std::string InitialFolder32() { return OnWow64() ? "C:\\Program Files (x86)" : "C:\\Program Files"; }

HTREEITEM TreeItem(HWND tree, UINT relation, HTREEITEM from = nullptr) {
    DWORD_PTR item = 0;
    SendMessageTimeoutA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from), SMTO_ABORTIFHUNG, kTimeoutMs,
                        &item);
    return reinterpret_cast<HTREEITEM>(item);
}

// Rows of the picture that hold anything but the ground colour, taken from its top right corner.
std::vector<int> InkedRows(const Image& picture) {
    std::vector<int> rows;
    if (picture.Empty())
        return rows;
    const COLORREF ground = picture.At(picture.width - 1, 0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.At(x, y) != ground) {
                rows.push_back(y);
                break;
            }
    return rows;
}

bool Plain(const Image& picture) {
    for (size_t i = 4; i < picture.pixels.size(); ++i)
        if (picture.pixels[i] != picture.pixels[i % 4])
            return false;
    return true;
}

HWND IconControl(HWND box) {
    for (const Control& c : Controls(box))
        if (c.visible && c.className == "Static" && (GetWindowLongA(c.hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            return c.hwnd;
    return nullptr;
}

// The picture in a message box's icon control as the screen shows it, once it has been painted
// (a box that is visible but not painted yet shows one flat colour); empty when it has none.
Image IconOf(HWND box) {
    Image picture;
    if (HWND icon = IconControl(box))
        WaitUntil([&] { return !Plain(picture = CaptureSettled(icon)); });
    return picture;
}

bool OnScreen(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect.left >= 0 && rect.top >= 0 && rect.right <= GetSystemMetrics(SM_CXSCREEN) &&
           rect.bottom <= GetSystemMetrics(SM_CYSCREEN);
}

// The box shows the same icon as the reference. A box wider than the screen (a long path without
// a break) has its icon beyond the screen's edge, where no picture can be taken; then only the
// icon's presence is checked.
void ExpectIcon(HWND box, const Image& reference, const char* name) {
    HWND icon = IconControl(box);
    ASSERT_NE(nullptr, icon) << "no " << name << " icon";
    if (OnScreen(icon))
        EXPECT_EQ(reference.pixels, IconOf(box).pixels) << "not the " << name << " icon";
}

// The picture that the system's own message box shows for the icon type: a box of this test
// process, captured and closed again while the program shows none.
Image ReferenceIcon(UINT iconType) {
    const std::string caption = "Chooser test reference " + std::to_string(iconType);
    std::thread shown([&] { MessageBoxA(nullptr, "reference", caption.c_str(), MB_OK | iconType | MB_TOPMOST); });
    MessageBoxInfo box = WaitForMessageBox(GetCurrentProcessId(), caption);
    Image picture;
    if (box.hwnd) {
        picture = IconOf(box.hwnd);
        Click(box.hwnd, IDOK);
        shown.join();
    } else {
        shown.detach();
    }
    return picture;
}

struct Icons {
    Image question = ReferenceIcon(MB_ICONQUESTION);
    Image warning = ReferenceIcon(MB_ICONWARNING);
    // Only two pictures that differ can tell the boxes apart.
    bool Usable() const { return !question.Empty() && !warning.Empty() && question.pixels != warning.pixels; }
};

void ExpectChooserShows(const Chooser& chooser, const char* title, const std::string& initialFolder) {
    ASSERT_NE(nullptr, chooser.Window());
    EXPECT_EQ(title, ControlById(chooser.Window(), kTitleId).text);
    EXPECT_TRUE(WaitUntil([&] { return chooser.Path() == initialFolder; })) << chooser.Path();
    EXPECT_NE(nullptr, TreeItem(GetDlgItem(chooser.Window(), kTreeId), TVGN_CARET)) << "nothing selected in the tree";
    EXPECT_FALSE(ControlById(chooser.Window(), kStatusLineId).visible);
    EXPECT_TRUE(ControlById(chooser.Window(), IDOK).enabled);

    // The path box fills the band just above the tree, as wide as the tree, and neither covers the
    // title line nor is covered by it.
    Control box = ControlById(chooser.Window(), IDC_PATH_EDIT);
    Control tree = ControlById(chooser.Window(), kTreeId);
    Control titleLine = ControlById(chooser.Window(), kTitleId);
    EXPECT_TRUE(box.visible);
    EXPECT_TRUE(box.enabled);
    EXPECT_EQ("Edit", box.className);
    EXPECT_EQ(tree.rect.left, box.rect.left);
    EXPECT_EQ(tree.rect.right, box.rect.right);
    EXPECT_EQ(tree.rect.top - 27, box.rect.top);
    EXPECT_EQ(tree.rect.top - 4, box.rect.bottom);
    EXPECT_LE(box.rect.bottom, tree.rect.top) << "the path box covers the tree";
    EXPECT_LE(titleLine.rect.bottom, box.rect.top) << "the path box covers the title line";
    EXPECT_TRUE(titleLine.visible);

    // On the screen the title's text shows, and its box ends in plain ground: nothing is cut off
    // at its foot and nothing reaches into it from below.
    std::vector<int> inked;
    WaitUntil([&] { return !(inked = InkedRows(CaptureSettled(titleLine.hwnd))).empty(); });
    ASSERT_FALSE(inked.empty()) << "the title line shows no text";
    EXPECT_LT(inked.back(), titleLine.rect.bottom - titleLine.rect.top - 1);
}

TEST(Chooser, The32BitButtonStartsAtTheProgramFolderAndTakesThePathBoxText) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    ASSERT_TRUE(kit.MakeFolder("Typed"));
    const std::string typed = kit.Path("Typed");
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    Chooser chooser(run, k32);
    ExpectChooserShows(chooser, k32.title, InitialFolder32());
    // The picture of the 64-bit system is the one the documents show.
    EXPECT_TRUE(SaveShotIfAsked(chooser.Window(), Env("QV_BITS") == "32" ? "chooser32.bmp" : "chooser.bmp"));

    // A click in the tree replaces a typed path; a path typed after that is the result, whatever
    // the tree shows.
    HWND tree = GetDlgItem(chooser.Window(), kTreeId);
    ASSERT_TRUE(chooser.Type(typed));
    HTREEITEM drive = TreeItem(tree, TVGN_PARENT, TreeItem(tree, TVGN_CARET));
    ASSERT_NE(nullptr, drive);
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(SendMessageTimeoutA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(drive), SMTO_ABORTIFHUNG,
                                    kTimeoutMs, &ignored));
    EXPECT_TRUE(WaitUntil([&] { return chooser.Path() == "C:\\"; })) << chooser.Path();
    ASSERT_TRUE(chooser.Type(typed));
    EXPECT_EQ(drive, TreeItem(tree, TVGN_CARET));
    ASSERT_TRUE(chooser.PressAndClose(IDOK));
    EXPECT_EQ(std::vector<std::string>{typed}, Rows(run, IDC_HOSTS32));
    EXPECT_EQ(typed, EditText(run, IDC_EXTRA32));
}

TEST(Chooser, The64BitButtonStartsAtProgramFilesOrIsDisabled) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    if (!OnWow64()) {
        EXPECT_FALSE(ControlById(run.dialog, IDC_BROWSE64).enabled);
        return;
    }
    Chooser chooser(run, k64);
    ExpectChooserShows(chooser, k64.title, "C:\\Program Files");
    EXPECT_TRUE(chooser.PressAndClose(IDCANCEL));
}

// One use of the chooser after another in the same dialog, and what the dialog shows after each.
struct Step {
    const char* typed;
    int button;
    std::vector<const char*> rows;
    const char* shown;
};

void RunSteps(const Column& column) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    for (const char* folder : {"Alpha", "Beta"})
        ASSERT_TRUE(kit.MakeFolder(folder));
    ASSERT_TRUE(kit.Write("file.txt", "not a folder"));
    // A drive root and an existing file are accepted without a question, like an existing folder.
    const std::vector<Step> steps = {
        {.typed = "@\\Alpha", .button = IDCANCEL, .rows = {}, .shown = ""},
        {.typed = "@\\Alpha", .button = IDOK, .rows = {"@\\Alpha"}, .shown = "@\\Alpha"},
        {.typed = "@\\Beta", .button = IDOK, .rows = {"@\\Alpha", "@\\Beta"}, .shown = "@\\Beta"},
        {.typed = "@\\Alpha", .button = IDOK, .rows = {"@\\Alpha", "@\\Beta"}, .shown = "@\\Alpha"},
        {.typed = "@\\ALPHA", .button = IDOK, .rows = {"@\\Alpha", "@\\Beta", "@\\ALPHA"}, .shown = "@\\ALPHA"},
        {.typed = "C:\\", .button = IDOK, .rows = {"@\\Alpha", "@\\Beta", "@\\ALPHA", "C:\\"}, .shown = "C:\\"},
        {.typed = "@\\file.txt",
         .button = IDOK,
         .rows = {"@\\Alpha", "@\\Beta", "@\\ALPHA", "C:\\", "@\\file.txt"},
         .shown = "@\\file.txt"},
        {.typed = "@\\Gamma",
         .button = IDCANCEL,
         .rows = {"@\\Alpha", "@\\Beta", "@\\ALPHA", "C:\\", "@\\file.txt"},
         .shown = "@\\file.txt"},
    };
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    const std::vector<std::string> otherRows = Rows(run, column.otherList);
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.typed) + (step.button == IDOK ? " OK" : " Cancel"));
        Chooser chooser(run, column);
        ASSERT_NE(nullptr, chooser.Window());
        ASSERT_TRUE(chooser.Type(At(kit, step.typed)));
        ASSERT_TRUE(chooser.PressAndClose(step.button));
        std::vector<std::string> expected;
        for (const char* row : step.rows)
            expected.push_back(At(kit, row));
        EXPECT_EQ(expected, Rows(run, column.list));
        EXPECT_EQ(At(kit, step.shown), EditText(run, column.edit));
        EXPECT_EQ(otherRows, Rows(run, column.otherList));
        EXPECT_EQ("", EditText(run, column.otherEdit));
    }
    EXPECT_FALSE(kit.Exists("Gamma")) << "Cancel created the typed folder";
}

TEST(Chooser, TypedPathsAreAddedToThe32BitList) { RunSteps(k32); }

// Registered for 64-bit Windows only: on 32-bit Windows the 64-bit button is disabled (the 64-bit
// button's own test checks that).
TEST(Chooser, TypedPathsAreAddedToThe64BitList) {
    ASSERT_TRUE(OnWow64()) << "the 64-bit button is disabled on 32-bit Windows";
    RunSteps(k64);
}

TEST(Chooser, MissingFolderIsCreatedOnlyAfterYes) {
    const Icons icons;
    ASSERT_TRUE(icons.Usable());
    Kit kit("PlugSetup.exe");
    ASSERT_TRUE(kit.Ready());
    const std::string typed = kit.Path("outer\\inner");
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    Chooser chooser(run, k32, kit.DisplayName());
    ASSERT_NE(nullptr, chooser.Window());
    ASSERT_TRUE(chooser.Type(typed));

    ASSERT_TRUE(chooser.FocusTree());
    chooser.Press(IDOK);
    MessageBoxInfo question = chooser.WaitForBox();
    ASSERT_NE(nullptr, question.hwnd);
    EXPECT_EQ(Question(typed), question.text);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), question.buttons);
    ExpectIcon(question.hwnd, icons.question, "question");
    ASSERT_TRUE(chooser.AnswerAndStay(question, IDNO));
    EXPECT_FALSE(kit.Exists("outer"));
    EXPECT_EQ(typed, chooser.Path());
    EXPECT_TRUE(Rows(run, IDC_HOSTS32).empty());
    EXPECT_EQ("", EditText(run, IDC_EXTRA32));

    chooser.Press(IDOK);
    question = chooser.WaitForBox();
    ASSERT_NE(nullptr, question.hwnd);
    EXPECT_EQ(Question(typed), question.text);
    Click(question.hwnd, IDYES);
    ASSERT_TRUE(WaitUntilGone(chooser.Window()) && Settled(run.dialog));
    EXPECT_TRUE(kit.Exists("outer\\inner"));
    EXPECT_EQ(std::vector<std::string>{typed}, Rows(run, IDC_HOSTS32));
    EXPECT_EQ(typed, EditText(run, IDC_EXTRA32));
}

// A refused path: the answer to the creation question when one comes, and the warning after it.
struct Refusal {
    std::string typed;
    std::string shown;                          // the path as the messages show it
    int answer = 0;                             // 0: no question comes
    std::string (*warning)(const std::string&); // nullptr: none, the answer ends it
};

TEST(Chooser, RefusedPathsKeepTheWindowOpen) {
    const Icons icons;
    ASSERT_TRUE(icons.Usable());
    Kit kit("PlugSetup.exe");
    ASSERT_TRUE(kit.Ready());
    ASSERT_TRUE(kit.MakeFolder("Alpha"));
    // Texts too long for a path are refused whole, never cut to the first 259 characters.
    const std::string overlong = kit.Path(std::string(300, 'L'));
    const std::string just260 = kit.Path(std::string(260 - kit.Folder().size() - 1, 'M'));
    ASSERT_EQ(260u, just260.size());
    const std::string missingDrive = qvtest::MissingDriveRoot();
    ASSERT_FALSE(missingDrive.empty());
    const std::vector<Refusal> refusals = {
        {.typed = kit.Path("Alpha\\"), .shown = kit.Path("Alpha\\"), .warning = Invalid},
        {.typed = kit.Path("Alpha\\\\x"), .shown = kit.Path("Alpha\\\\x"), .warning = Invalid},
        {.typed = kit.Path(" lead"), .shown = kit.Path(" lead"), .warning = Invalid},
        {.typed = kit.Path("dot."), .shown = kit.Path("dot."), .warning = Invalid},
        {.typed = kit.Path("a/b"), .shown = kit.Path("a/b"), .warning = Invalid},
        {.typed = "C:/Windows", .shown = "C:/Windows", .warning = Invalid},
        {.typed = "Temp", .shown = "Temp", .warning = Invalid},
        {.typed = kit.Path("tab\t"), .shown = kit.Path("tab\t"), .warning = Invalid},
        {.typed = missingDrive, .shown = missingDrive, .answer = IDYES, .warning = NotCreatable},
        {.typed = "\\\\nosuchserver\\share\\x",
         .shown = "\\\\nosuchserver\\share\\x",
         .answer = IDYES,
         .warning = NotCreatable},
        {.typed = kit.Path("new\\level"), .shown = kit.Path("new\\level"), .answer = IDNO, .warning = nullptr},
        {.typed = overlong, .shown = overlong, .warning = Invalid},
        {.typed = just260, .shown = just260, .warning = Invalid},
    };
    const auto before = kit.Snapshot();
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    Chooser chooser(run, k32, kit.DisplayName());
    ASSERT_NE(nullptr, chooser.Window());
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.typed);
        ASSERT_TRUE(chooser.Type(refusal.typed));
        ASSERT_TRUE(chooser.FocusTree());
        chooser.Press(IDOK);
        MessageBoxInfo box = chooser.WaitForBox();
        ASSERT_NE(nullptr, box.hwnd);
        if (refusal.answer) {
            EXPECT_EQ(Question(refusal.shown), box.text);
            EXPECT_EQ((std::vector<int>{IDYES, IDNO}), box.buttons);
            ExpectIcon(box.hwnd, icons.question, "question");
            if (!refusal.warning) {
                ASSERT_TRUE(chooser.AnswerAndStay(box, refusal.answer));
                continue;
            }
            Click(box.hwnd, refusal.answer);
            ASSERT_TRUE(WaitUntilGone(box.hwnd));
            box = chooser.WaitForBox();
            ASSERT_NE(nullptr, box.hwnd);
        }
        EXPECT_EQ(refusal.warning(refusal.shown), box.text);
        EXPECT_EQ(std::vector<int>{IDOK}, box.buttons);
        ExpectIcon(box.hwnd, icons.warning, "warning");
        ASSERT_TRUE(chooser.AnswerAndStay(box, IDOK));
    }
    EXPECT_TRUE(chooser.PressAndClose(IDCANCEL));
    EXPECT_TRUE(Rows(run, IDC_HOSTS32).empty());
    EXPECT_EQ("", EditText(run, IDC_EXTRA32));
    EXPECT_EQ(before, kit.Snapshot()) << "a refused path created something";
}

// Folders added through both buttons, one of them created on request, are served by Install and
// logged like discovered ones.
TEST(Chooser, AddedFoldersReceiveThePayloadOnInstall) {
    // No host is registered while this runs: a discovered folder would receive the payload too,
    // outside this test's folders.
    qvtest::HostRegistry noHosts;
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    ASSERT_TRUE(kit.Write("plugin32\\filter32.8bf", "payload 32"));
    ASSERT_TRUE(kit.Write("plugin64\\filter64.8bf", "payload 64"));
    ASSERT_TRUE(kit.MakeFolder("Added32"));
    ASSERT_TRUE(kit.MakeFolder("Added64"));
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    ASSERT_TRUE(Rows(run, IDC_HOSTS32).empty());
    ASSERT_TRUE(Rows(run, IDC_HOSTS64).empty());

    {
        Chooser chooser(run, k32);
        ASSERT_TRUE(chooser.Type(kit.Path("Added32")));
        ASSERT_TRUE(chooser.PressAndClose(IDOK));
    }
    {
        Chooser chooser(run, k32);
        ASSERT_TRUE(chooser.Type(kit.Path("Made\\Here")));
        chooser.Press(IDOK);
        MessageBoxInfo question = chooser.WaitForBox();
        ASSERT_NE(nullptr, question.hwnd);
        Click(question.hwnd, IDYES);
        ASSERT_TRUE(WaitUntilGone(chooser.Window()) && Settled(run.dialog));
    }
    std::string expectedLog =
        kit.Path("Added32\\filter32.8bf") + "\r\n" + kit.Path("Made\\Here\\filter32.8bf") + "\r\n";
    if (OnWow64()) {
        Chooser chooser(run, k64);
        ASSERT_TRUE(chooser.Type(kit.Path("Added64")));
        ASSERT_TRUE(chooser.PressAndClose(IDOK));
        expectedLog += kit.Path("Added64\\filter64.8bf") + "\r\n";
    }
    EXPECT_EQ((std::vector<std::string>{kit.Path("Added32"), kit.Path("Made\\Here")}), Rows(run, IDC_HOSTS32));

    Click(run.dialog, IDOK);
    ASSERT_TRUE(run.process.WaitForExit());
    EXPECT_EQ("payload 32", kit.Read("Added32\\filter32.8bf"));
    EXPECT_EQ("payload 32", kit.Read("Made\\Here\\filter32.8bf"));
    EXPECT_FALSE(kit.Exists("Added32\\filter64.8bf"));
    EXPECT_EQ(OnWow64(), kit.Exists("Added64\\filter64.8bf"));
    if (OnWow64())
        EXPECT_EQ("payload 64", kit.Read("Added64\\filter64.8bf"));
    EXPECT_FALSE(kit.Exists("Added64\\filter32.8bf"));
    EXPECT_EQ(expectedLog, kit.Read("install.log"));
}

} // namespace
