/* The About box of the real velmora.exe, opened from the main window's
   "&About" button and from its system menu, read from this process. */
#include <gtest/gtest.h>
#include <string>

#include "app/about.h"
#include "common/e2e.h"
#include "common/e2e_about.h"
#include "res/resource.h"

namespace {

class AboutBox : public E2eTest {};

void OpenByButton(HWND mainWindow) { PostClick(mainWindow, IDC_ABOUT); }
void OpenBySystemMenu(HWND mainWindow) { PostMessageA(mainWindow, WM_SYSCOMMAND, IDC_ABOUT, 0); }
void CloseByOk(HWND about) { PostClick(about, IDOK); }

} // namespace

TEST_F(AboutBox, OpensFromTheButtonAndTheSystemMenuWithTheProgramsLines)
{
    std::string root = MakeFixtureSimulator("about", {});
    ASSERT_FALSE(root.empty());
    ASSERT_TRUE(RegisterSimulator(SIM_FS2004, root));
    std::string folder = InstallProgram("about");
    ASSERT_FALSE(folder.empty());
    RunningProgram program;
    ASSERT_TRUE(StartProgram(folder, &program));
    HWND mainWindow = WaitForMainWindow(program);
    ASSERT_NE(nullptr, mainWindow);

    ASSERT_FALSE(CopyrightOfResourceScript().empty()) << "no LegalCopyright in res/velmora.rc";
    const std::vector<AboutLine> lines = ExpectedAboutLines();
    struct Case {
        const char *name;
        void (*open)(HWND);
        void (*close)(HWND);
    } cases[] = {
        {"About button, closed by OK", OpenByButton, CloseByOk},
        {"system menu, closed by Esc", OpenBySystemMenu, CloseByEscape},
        {"About button, closed by the close box", OpenByButton, CloseByCloseBox},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.open(mainWindow);
        HWND about = WaitForProcessWindow(program.processId, "About");
        ASSERT_NE(nullptr, about) << "no About box";
        EXPECT_EQ(mainWindow, GetWindow(about, GW_OWNER)) << "owner";
        EXPECT_FALSE(IsWindowEnabled(mainWindow)) << "the main window stayed enabled";
        for (const AboutLine &line : lines)
            EXPECT_EQ(line.expected, ControlText(about, line.id)) << "line " << line.name;
        EXPECT_TRUE(IsMemoryLine(ControlText(about, IDC_ABOUT_MEMORY), ThousandsSeparator()));
        c.close(about);
        EXPECT_TRUE(WaitForWindowGone(about)) << "the About box stayed";
        EXPECT_TRUE(IsWindowEnabled(mainWindow)) << "the main window stayed disabled";
    }

    CloseByCancel(mainWindow);
    DWORD exitCode = 0;
    ASSERT_TRUE(WaitForExit(program, &exitCode));
    EXPECT_EQ(2u, exitCode);
}
