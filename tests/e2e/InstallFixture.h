// Ground shared by the end-to-end tests that install and uninstall through the real dialog: a kit
// with the payload beside the program, three host folders inside it registered in the registry,
// the destinations an install writes for them, and checks of what the host folders hold.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/Driver.h"
#include "tests/unit/discovery_registry.h"

namespace e2e {

using Rows = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

inline const Files kPayload32 = {{"alpha.8bf", "alpha, 32-bit"}, {"beta.8bf", "beta, 32-bit"}};
inline const Files kPayload64 = {{"gamma64.8bf", "gamma, 64-bit"}};

// The system's reason for an error, as the program words it in its boxes.
inline std::string Reason(DWORD error) {
    char* text = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason(text ? text : "", length);
    if (text)
        LocalFree(text);
    while (!reason.empty() && std::string(" \t\r\n").find(reason.back()) != std::string::npos)
        reason.pop_back();
    return reason;
}

// A file held open with no sharing by this process, as another program holds a file it uses.
class Holder {
public:
    explicit Holder(const std::string& path)
        : m_file(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~Holder() { Release(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    bool Held() const { return m_file != INVALID_HANDLE_VALUE; }
    void Release() {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_file;
};

// The rows as install.log holds them.
inline std::string Lines(const Rows& rows) {
    std::string text;
    for (const std::string& row : rows)
        text += row + "\r\n";
    return text;
}

// A kit with the payload beside the program and three host folders: Photoshop and Photoshop
// Elements in the 32-bit view (the latter with a trailing backslash) and Photoshop in the 64-bit
// view once registered. On 32-bit Windows there is one view, so all three are 32-bit hosts.
class InstallFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kit.Ready());
        for (const auto& [name, bytes] : kPayload32)
            ASSERT_TRUE(m_kit.Write("plugin32\\" + name, bytes));
        ASSERT_TRUE(m_kit.Write("plugin32\\sub\\inner.8bf", "not installed"));
        for (const auto& [name, bytes] : kPayload64)
            ASSERT_TRUE(m_kit.Write("plugin64\\" + name, bytes));
        FilesIn(m_kit.Path("plugin32"), &m_order32);
        FilesIn(m_kit.Path("plugin64"), &m_order64);
        ASSERT_EQ(2u, m_order32.size());
        for (const char* folder : {"hosts\\ps32", "hosts\\pse32", "hosts\\ps64"})
            ASSERT_TRUE(m_kit.MakeFolder(folder));
    }

    // Registers the hosts; elementsFolder replaces the Photoshop Elements folder when given.
    void Register(const std::string& elementsFolder = "") {
        using qvtest::Host;
        ASSERT_EQ(ERROR_SUCCESS, m_registry.Add({Host::Photoshop32, "11.0", Host32().c_str()}));
        std::string elements = elementsFolder.empty() ? m_kit.Path("hosts\\pse32\\") : elementsFolder;
        ASSERT_EQ(ERROR_SUCCESS, m_registry.Add({Host::Elements32, "9.0", elements.c_str()}));
        ASSERT_EQ(ERROR_SUCCESS, m_registry.Add({Host::Photoshop64, "12.0", Host64().c_str()}));
    }

    std::string Host32() const { return m_kit.Path("hosts\\ps32"); }
    std::string Host64() const { return m_kit.Path("hosts\\ps64"); }

    // The lists the dialog shows for the registered hosts.
    Rows Expected32(const std::string& elements) const {
        return OnWow64() ? Rows{Host32(), elements} : Rows{Host32(), Host64(), elements};
    }
    Rows Expected64() const { return OnWow64() ? Rows{Host64()} : Rows{}; }

    // The destinations an install writes for these lists, in the order of the log.
    Rows Destinations(const Rows& folders32, const Rows& folders64) const {
        Rows lines;
        auto pass = [&](const Rows& folders, const Rows& names) {
            for (std::string folder : folders) {
                if (!folder.empty() && folder.back() == '\\')
                    folder.pop_back();
                for (const std::string& name : names)
                    lines.push_back(folder + "\\" + name);
            }
        };
        pass(folders32, m_order32);
        pass(folders64, m_order64);
        return lines;
    }

    // Starts the program, checks the lists and presses Install.
    void PressInstall(const Rows& rows32, const Rows& rows64, Session& run) {
        ASSERT_NE(nullptr, run.dialog);
        ASSERT_EQ(rows32, ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)));
        ASSERT_EQ(rows64, ListRows(GetDlgItem(run.dialog, IDC_HOSTS64)));
        PressButton(GetDlgItem(run.dialog, IDOK));
    }

    // Starts the program in uninstall mode, checks the list and presses Un-Install.
    void PressUninstall(const Rows& rows, Session& run) {
        ASSERT_NE(nullptr, run.dialog);
        ASSERT_EQ(rows, ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)));
        ASSERT_TRUE(IsWindowVisible(GetDlgItem(run.dialog, IDC_UNINSTALL)));
        PressButton(GetDlgItem(run.dialog, IDC_UNINSTALL));
    }

    // Installs through the dialog with the hosts registered and returns the destinations it logged;
    // none when the install did not end as expected.
    Rows InstallThroughTheDialog() {
        const Rows destinations = Destinations(Expected32(m_kit.Path("hosts\\pse32\\")), Expected64());
        Session run(m_kit);
        EXPECT_NE(nullptr, run.dialog);
        if (!run.dialog)
            return Rows();
        PressButton(GetDlgItem(run.dialog, IDOK));
        ExpectQuietEnd(run);
        EXPECT_EQ(Lines(destinations), m_kit.Read("install.log"));
        return Lines(destinations) == m_kit.Read("install.log") ? destinations : Rows();
    }

    // Waits for the program to end without a message box on the way.
    void ExpectQuietEnd(Session& run) {
        bool ended = run.process.WaitForExit();
        EXPECT_TRUE(ended) << "still open; box: " << FindMessageBox(run.process.Id(), m_kit.DisplayName()).text;
        EXPECT_FALSE(IsWindow(run.dialog));
    }

    // Every host folder holds exactly the files the destinations name, each with its payload, and
    // the files that kept names by their full paths, with their content.
    void ExpectInstalled(const Rows& destinations, const Files& kept = {}) {
        std::map<std::string, Files> expected;
        for (const char* folder : {"hosts\\ps32", "hosts\\pse32", "hosts\\ps64"})
            expected[m_kit.Path(folder)];
        for (const std::string& destination : destinations) {
            size_t slash = destination.rfind('\\');
            std::string name = destination.substr(slash + 1);
            auto payload = kPayload32.count(name) ? kPayload32.find(name) : kPayload64.find(name);
            ASSERT_NE(kPayload64.end(), payload) << destination;
            expected[destination.substr(0, slash)][name] = payload->second;
        }
        for (const auto& [path, bytes] : kept) {
            size_t slash = path.rfind('\\');
            expected[path.substr(0, slash)][path.substr(slash + 1)] = bytes;
        }
        for (const auto& [folder, files] : expected)
            EXPECT_EQ(files, FilesIn(folder)) << folder;
        ExpectPayloadIntact();
    }

    void ExpectPayloadIntact() {
        Files payload32 = kPayload32;
        payload32["sub\\"] = "";
        EXPECT_EQ(payload32, FilesIn(m_kit.Path("plugin32")));
        EXPECT_EQ(kPayload64, FilesIn(m_kit.Path("plugin64")));
    }

    Kit m_kit;
    qvtest::HostRegistry m_registry;
    Rows m_order32;
    Rows m_order64;
};

} // namespace e2e
