// Presses the one action of the installer dialog for the headless demo, the way a user would:
// start Quorvane.exe from the kit folder, show what the dialog lists, save a screenshot, press
// "Install" (or "Un-Install" with /x), answer any message box with its first button, and wait
// until the program has ended. With "run", starts it with the arguments as a deployment tool does,
// waits, and prints its exit code and whether a window of it appeared.
//   demo_driver.exe <kit folder> install|uninstall <screenshot.bmp>
//   demo_driver.exe <kit folder> run "<arguments after the program path>"
#include <cstdio>
#include <string>
#include <utility>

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

BOOL CALLBACK CountWindowOf(HWND window, LPARAM param) {
    auto* watch = reinterpret_cast<std::pair<DWORD, int>*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == watch->first)
        ++watch->second;
    return TRUE;
}

const char* Meaning(DWORD code) {
    switch (code) {
    case 0:
        return "done";
    case 87:
        return "command line refused";
    case 1602:
        return "cancelled by the user";
    case 1603:
        return "failed";
    case 1618:
        return "retry later";
    default:
        return "unexpected";
    }
}

// Starts the program as a deployment tool does and reports its exit code.
int RunUnattended(const std::string& folder, const std::string& arguments) {
    Process process("", "\"" + folder + "\\Quorvane.exe\"" + arguments, folder);
    if (!process.Started()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    std::pair<DWORD, int> watch{process.Id(), 0};
    const bool ended = WaitUntil(
        [&] {
            EnumWindows(&CountWindowOf, reinterpret_cast<LPARAM>(&watch));
            return !process.Running();
        },
        kTimeoutMs, 5);
    if (!ended) {
        std::fprintf(stderr, "the program did not end\n");
        return 1;
    }
    const DWORD code = process.ExitCode();
    std::printf("exit code %lu (%s); %s\n", static_cast<unsigned long>(code), Meaning(code),
                watch.second == 0 ? "no window appeared" : "a window appeared");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[2]) == "run")
        return RunUnattended(argv[1], argv[3]);
    if (argc != 4) {
        std::fprintf(stderr, "usage: demo_driver <kit folder> install|uninstall <screenshot.bmp>\n"
                             "       demo_driver <kit folder> run \"<arguments>\"\n");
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
