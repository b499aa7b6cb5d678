// Presses the one action of the installer dialog for the headless demo, the way a user would:
// start Quorvane.exe from the kit folder, show what the dialog lists, save a screenshot, press
// "Install" (or "Un-Install" with /x), answer any message box with its first button, and wait
// until the program has ended.
//   demo_driver.exe <kit folder> install|uninstall <screenshot.bmp>
#include <cstdio>
#include <string>

#include "tests/e2e/Driver.h"

using namespace e2e;

namespace {

void PrintList(HWND dialog, int id, const char* title) {
    std::printf("%s\n", title);
    auto rows = ListRows(GetDlgItem(dialog, id));
    if (rows.empty())
        std::printf("    (empty)\n");
    for (const auto& row : rows)
        std::printf("    %s\n", row.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: demo_driver <kit folder> install|uninstall <screenshot.bmp>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool uninstall = std::string(argv[2]) == "uninstall";
    Process process("", "\"" + folder + "\\Quorvane.exe\"" + (uninstall ? " /x" : ""), folder);
    HWND dialog = process.Started() ? WaitForDialog(process.Id(), "Quorvane") : nullptr;
    if (!dialog) {
        std::fprintf(stderr, "the installer dialog did not open\n");
        return 1;
    }
    if (uninstall) {
        PrintList(dialog, 1000, "Installed Files:");
    } else {
        PrintList(dialog, 1000, "32-bit Plug-in Hosts:");
        PrintList(dialog, 1003, "64-bit Plug-in Hosts:");
    }
    if (SaveScreenshot(dialog, argv[3]))
        std::printf("screenshot: %s\n", argv[3]);
    std::printf("pressing \"%s\"\n", uninstall ? "Un-Install" : "Install");
    Click(dialog, uninstall ? 3 : IDOK);
    while (!process.WaitForExit(200)) {
        MessageBoxInfo box = FindMessageBox(process.Id(), "Quorvane");
        if (box.hwnd && !box.buttons.empty()) {
            std::printf("message box:\n%s\n", box.text.c_str());
            Click(box.hwnd, box.buttons.front());
            WaitUntilGone(box.hwnd);
        }
        if (!process.Running())
            break;
        static int waited = 0;
        if (++waited > 300) {
            std::fprintf(stderr, "the program did not end\n");
            return 1;
        }
    }
    std::printf("Quorvane has ended\n");
    return 0;
}
