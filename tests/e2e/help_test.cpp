// Context help of the real velmora.exe: every request reaches HtmlHelpA of
// the system folder's hhctrl.ocx (here the recording one) with
// HH_HELP_CONTEXT, the right context and velmora.chm beside the program.
#include "common/e2e.h"

#include <htmlhelp.h>

#include "common/test_util.h"
#include "res/resource.h"

namespace {

class HelpTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        ASSERT_TRUE(InstallHelpRecorder()) << "the recording hhctrl.ocx is missing";
    }
};

enum Way { HELP_BUTTON, F1_KEY, HELP_REQUEST };

struct HelpCase {
    const char *name;
    Way way;
    int control;
    int context;
};

// Asks for help the given way and checks the one new line of the log.
void ExpectHelp(const HelpCase &c, HWND dialog, const std::string &log, const std::string &folder)
{
    size_t before = ReadHelpLog(log).size();
    if (c.way == HELP_BUTTON)
        ASSERT_TRUE(Click(dialog, c.control)) << "case " << c.name;
    else if (c.way == F1_KEY)
        ASSERT_TRUE(PressF1(dialog, c.control)) << "case " << c.name;
    else
        ASSERT_TRUE(SendHelpRequest(dialog, c.control)) << "case " << c.name;
    std::vector<std::string> lines = WaitForHelpLog(log, before + 1);
    ASSERT_EQ(lines.size(), before + 1) << "case " << c.name << ": no help call (or more than one)";
    std::string expected = std::to_string(HH_HELP_CONTEXT) + " " + std::to_string(c.context) + " " +
                           folder + "\\velmora.chm";
    EXPECT_EQ(lines.back(), expected) << "case " << c.name;
}

TEST_F(HelpTest, MainWindowContexts)
{
    const HelpCase cases[] = {
        { "Help button", HELP_BUTTON, IDHELP, 105 },
        { "F1 on Help", F1_KEY, IDHELP, 105 },
        { "F1 on Cancel", F1_KEY, IDCANCEL, 105 },
        { "F1 on Erase files", F1_KEY, IDC_ERASE, 1009 },
        { "F1 on Move", F1_KEY, IDC_MOVE, 1009 },
        { "F1 on Kill", F1_KEY, IDC_KILL, 1005 },
        { "F1 on Scan", F1_KEY, IDC_SCAN, 1004 },
        { "F1 on Report", F1_KEY, IDC_REPORT, 1006 },
        { "F1 on About", F1_KEY, IDC_ABOUT, 1007 },
        { "F1 on the list", F1_KEY, IDC_GAUGE_LIST, 1003 },
        { "F1 on the status line", F1_KEY, IDC_STATUS, 1013 },
        { "caption's help button, then the list", HELP_REQUEST, IDC_GAUGE_LIST, 1003 },
        { "caption's help button, then Move", HELP_REQUEST, IDC_MOVE, 1009 },
        { "caption's help button, then Cancel", HELP_REQUEST, IDCANCEL, 105 },
    };
    std::string log = NewHelpLog();
    StartedProgram started;
    ASSERT_TRUE(StartWithSimulator(SIM_FS2004, "help", &started, "", log));
    for (const HelpCase &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectHelp(c, started.mainWindow, log, started.folder);
    }
    // Help changes nothing else.
    EXPECT_EQ(WindowText(started.mainWindow), "Velmora - FS2004");
    EXPECT_EQ(ListRows(GetDlgItem(started.mainWindow, IDC_GAUGE_LIST)), SmallSimulatorRows());
    DWORD exitCode = 0;
    ASSERT_TRUE(CloseAndWait(started.mainWindow, started.program, &exitCode));
    EXPECT_EQ(exitCode, 2u);
}

TEST_F(HelpTest, UsedByContexts)
{
    const HelpCase cases[] = {
        { "F1 on the list", F1_KEY, IDC_USED_BY_LIST, 108 },
        { "F1 on OK", F1_KEY, IDOK, 108 },
        { "help request on the note", HELP_REQUEST, IDC_USED_BY_NOTE, 108 },
    };
    std::string log = NewHelpLog();
    StartedProgram started;
    ASSERT_TRUE(StartWithSimulator(SIM_FS2004, "helpusedby", &started, "", log));
    ASSERT_TRUE(DoubleClickListRow(GetDlgItem(started.mainWindow, IDC_GAUGE_LIST), 0));
    HWND window = WaitForProcessWindow(started.program.processId, "Used by: alpha");
    ASSERT_NE(window, (HWND)NULL);
    for (const HelpCase &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectHelp(c, window, log, started.folder);
    }
    EXPECT_TRUE(IsWindowVisible(window)) << "help ended the Used-by window";
    CloseByEscape(window);
    EXPECT_TRUE(WaitForWindowGone(window));
    DWORD exitCode = 0;
    ASSERT_TRUE(CloseAndWait(started.mainWindow, started.program, &exitCode));
    EXPECT_EQ(exitCode, 2u);
}

TEST_F(HelpTest, ChooserContexts)
{
    const HelpCase cases[] = {
        { "chooser's Help button", HELP_BUTTON, IDHELP, 101 },
        { "F1 on FS2004", F1_KEY, IDC_FS2004, 101 },
        { "F1 on OK", F1_KEY, IDOK, 101 },
        { "caption's help button, then FS2002", HELP_REQUEST, IDC_FS2002, 101 },
    };
    std::string root = MakeFixtureSimulator("helpchooser", SmallSimulatorFiles());
    ASSERT_TRUE(RegisterSimulator(SIM_FS2002, root));
    ASSERT_TRUE(RegisterSimulator(SIM_FS2004, root));
    std::string folder = InstallProgram("helpchooser");
    std::string log = NewHelpLog();
    RunningProgram program;
    ASSERT_TRUE(StartProgram(folder, &program, log));
    HWND chooser = WaitForProcessWindow(program.processId, "Multiple simulators installed");
    ASSERT_NE(chooser, (HWND)NULL);
    for (const HelpCase &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectHelp(c, chooser, log, folder);
    }
    EXPECT_TRUE(IsWindowVisible(chooser)) << "help ended the chooser";
    CloseByCancel(chooser);
    DWORD exitCode = 99;
    ASSERT_TRUE(WaitForExit(program, &exitCode));
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace
