// The main window of the real velmora.exe, driven from the test process:
// caption, list columns, the kill option, the settings written at close by
// each way of closing, the exit code, Enter on the list, the About entries.
#include "common/e2e.h"
#include "common/test_util.h"
#include "res/resource.h"

namespace {

class MainWindowTest : public E2eTest {};

std::string RowsText(const std::vector<std::vector<std::string>> &rows)
{
    std::string text;
    for (const auto &row : rows) {
        text += "[";
        for (size_t i = 0; i < row.size(); i++)
            text += (i ? "|" : "") + row[i];
        text += "]";
    }
    return text;
}

TEST_F(MainWindowTest, CaptionAndListFollowTheRegisteredSimulator)
{
    struct Case {
        const char *name;
        SimulatorKind kind;
        const char *caption;
        const char *prefix;
    };
    const Case cases[] = {
        { "FS2002", SIM_FS2002, "Velmora - FS2002", "old" },
        { "FS2004", SIM_FS2004, "Velmora - FS2004", "new" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string root = MakeFixtureSimulator(c.name, SmallSimulatorFiles(c.prefix));
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(RegisterSimulator(c.kind, root));
        std::string folder = InstallProgram(c.name);
        ASSERT_FALSE(folder.empty());
        RunningProgram program;
        ASSERT_TRUE(StartProgram(folder, &program));
        HWND main = WaitForMainWindow(program);
        ASSERT_NE(main, (HWND)NULL) << "case " << c.name << ": no main window";

        EXPECT_EQ(WindowText(main), c.caption) << "case " << c.name;
        EXPECT_EQ(RowsText(ListRows(GetDlgItem(main, IDC_GAUGE_LIST))),
                  RowsText(SmallSimulatorRows(c.prefix)))
            << "case " << c.name;
        EXPECT_EQ(ControlText(main, IDC_STATUS), "Ready") << "case " << c.name;

        DWORD exitCode = 0;
        ASSERT_TRUE(CloseAndWait(main, program, &exitCode)) << "case " << c.name;
        EXPECT_EQ(exitCode, 2u) << "case " << c.name;
        ClearSimulators();
    }
}

TEST_F(MainWindowTest, ColumnsAndKillOptionComeFromTheSettings)
{
    struct Case {
        const char *name;
        const char *settings;   // NULL: no settings file at all
        int panelWidth;
        int useWidth;
        int erase;
        int move;
    };
    const Case cases[] = {
        { "no settings file", NULL, 200, 100, BST_UNCHECKED, BST_CHECKED },
        { "empty settings file", "", 200, 100, BST_UNCHECKED, BST_CHECKED },
        { "widths stored", "[Settings]\r\nPanelColWidth=250\r\nUseColWidth=60\r\n", 250, 60,
          BST_UNCHECKED, BST_CHECKED },
        { "widths in another section", "[Other]\r\nPanelColWidth=250\r\nUseColWidth=60\r\n", 200, 100,
          BST_UNCHECKED, BST_CHECKED },
        { "MoveMethod 0", "[Settings]\r\nMoveMethod=0\r\n", 200, 100, BST_CHECKED, BST_UNCHECKED },
        { "MoveMethod 1", "[Settings]\r\nMoveMethod=1\r\n", 200, 100, BST_UNCHECKED, BST_CHECKED },
        { "MoveMethod 2", "[Settings]\r\nMoveMethod=2\r\n", 200, 100, BST_UNCHECKED, BST_CHECKED },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string root = MakeFixtureSimulator("columns", SmallSimulatorFiles());
        ASSERT_TRUE(RegisterSimulator(SIM_FS2004, root));
        std::string folder = InstallProgram("columns");
        ASSERT_FALSE(folder.empty());
        if (c.settings != NULL) {
            ASSERT_TRUE(WriteSettingsFile(folder, c.settings));
        }
        RunningProgram program;
        ASSERT_TRUE(StartProgram(folder, &program));
        HWND main = WaitForMainWindow(program);
        ASSERT_NE(main, (HWND)NULL) << "case " << c.name;
        HWND list = GetDlgItem(main, IDC_GAUGE_LIST);

        EXPECT_EQ(ListColumnHeader(list, 0), "Panels") << "case " << c.name;
        EXPECT_EQ(ListColumnHeader(list, 1), "Use") << "case " << c.name;
        EXPECT_EQ(ListColumnWidth(list, 0), c.panelWidth) << "case " << c.name;
        EXPECT_EQ(ListColumnWidth(list, 1), c.useWidth) << "case " << c.name;
        EXPECT_EQ(CheckState(main, IDC_ERASE), c.erase) << "case " << c.name << ": Erase files";
        EXPECT_EQ(CheckState(main, IDC_MOVE), c.move) << "case " << c.name << ": Move";

        DWORD exitCode = 0;
        ASSERT_TRUE(CloseAndWait(main, program, &exitCode)) << "case " << c.name;
        EXPECT_EQ(exitCode, 2u) << "case " << c.name;
        ClearSimulators();
    }
}

enum CloseWay { BY_CANCEL, BY_ESCAPE, BY_CLOSE_BOX };

void CloseBy(CloseWay way, HWND window)
{
    if (way == BY_CANCEL)
        CloseByCancel(window);
    else if (way == BY_ESCAPE)
        CloseByEscape(window);
    else
        CloseByCloseBox(window);
}

TEST_F(MainWindowTest, EveryWayOfClosingWritesTheSettingsAndTheNextStartUsesThem)
{
    struct Case {
        const char *name;
        CloseWay way;
        const char *settings;
        int clickOption;        // the kill option the user picks
        int panelWidth;
        int useWidth;
        const char *moveMethod; // as written
    };
    const Case cases[] = {
        { "Cancel button", BY_CANCEL, "", IDC_ERASE, 260, 75, "0" },
        { "Esc", BY_ESCAPE, "[Settings]\r\nMoveMethod=0\r\n", IDC_MOVE, 321, 40, "1" },
        { "close box", BY_CLOSE_BOX, "[Settings]\r\nMoveMethod=2\r\nPanelColWidth=150\r\n", IDC_ERASE,
          180, 130, "0" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartedProgram started;
        ASSERT_TRUE(StartWithSimulator(SIM_FS2004, "close", &started, c.settings));
        HWND main = started.mainWindow;
        HWND list = GetDlgItem(main, IDC_GAUGE_LIST);
        ASSERT_TRUE(Click(main, c.clickOption));
        ASSERT_TRUE(SetListColumnWidth(list, 0, c.panelWidth));
        ASSERT_TRUE(SetListColumnWidth(list, 1, c.useWidth));

        CloseBy(c.way, main);
        DWORD exitCode = 0;
        ASSERT_TRUE(WaitForExit(started.program, &exitCode)) << "case " << c.name << ": still running";
        EXPECT_EQ(exitCode, 2u) << "case " << c.name;
        EXPECT_EQ(SettingText(started.folder, "MoveMethod"), c.moveMethod) << "case " << c.name;
        EXPECT_EQ(SettingText(started.folder, "PanelColWidth"), std::to_string(c.panelWidth))
            << "case " << c.name;
        EXPECT_EQ(SettingText(started.folder, "UseColWidth"), std::to_string(c.useWidth))
            << "case " << c.name;

        // The next start shows what the user left.
        RunningProgram again;
        ASSERT_TRUE(StartProgram(started.folder, &again));
        HWND next = WaitForMainWindow(again);
        ASSERT_NE(next, (HWND)NULL) << "case " << c.name << ": no second main window";
        HWND nextList = GetDlgItem(next, IDC_GAUGE_LIST);
        EXPECT_EQ(ListColumnWidth(nextList, 0), c.panelWidth) << "case " << c.name;
        EXPECT_EQ(ListColumnWidth(nextList, 1), c.useWidth) << "case " << c.name;
        EXPECT_EQ(CheckState(next, c.clickOption), BST_CHECKED) << "case " << c.name;
        ASSERT_TRUE(CloseAndWait(next, again, &exitCode)) << "case " << c.name;
        EXPECT_EQ(exitCode, 2u) << "case " << c.name;
        ClearSimulators();
    }
}

TEST_F(MainWindowTest, SettingsAreWrittenInTheSettingsSectionOnly)
{
    StartedProgram started;
    ASSERT_TRUE(StartWithSimulator(SIM_FS2002, "section", &started));
    ASSERT_FALSE(FileExists(SettingsPath(started.folder))) << "settings written before the close";
    DWORD exitCode = 0;
    ASSERT_TRUE(CloseAndWait(started.mainWindow, started.program, &exitCode));
    EXPECT_EQ(exitCode, 2u);

    char sections[512];
    DWORD length = GetPrivateProfileSectionNamesA(sections, sizeof(sections),
                                                  SettingsPath(started.folder).c_str());
    EXPECT_EQ(std::string(sections, length), std::string("Settings\0", 9));
    char keys[512];
    length = GetPrivateProfileStringA("Settings", NULL, "", keys, sizeof(keys),
                                      SettingsPath(started.folder).c_str());
    EXPECT_EQ(std::string(keys, length), std::string("MoveMethod\0PanelColWidth\0UseColWidth\0", 37));
    EXPECT_EQ(SettingText(started.folder, "MoveMethod"), "1");
    EXPECT_EQ(SettingText(started.folder, "PanelColWidth"), "200");
    EXPECT_EQ(SettingText(started.folder, "UseColWidth"), "100");
}

// Scan reads the registry again: a chosen simulator retitles the window and
// relists; a cancelled chooser or no simulator at all leaves both as they were.
TEST_F(MainWindowTest, ScanChoosesAgainAndKeepsTheWindowWhenNothingIsChosen)
{
    enum Registry { ONLY_FS2002, BOTH, NONE };
    struct Step {
        const char *name;
        Registry registry;
        const char *dialog;  // what Scan shows first; NULL: nothing
        int pick;            // chooser radio button, or 0
        int button;          // the button that answers the dialog
        const char *caption; // of the main window afterwards
        const char *prefix;  // whose rows are listed afterwards
    };
    const Step steps[] = {
        { "FS2002 alone", ONLY_FS2002, NULL, 0, 0, "Velmora - FS2002", "old" },
        { "both, chooser cancelled", BOTH, "Multiple simulators installed", IDC_FS2004, IDCANCEL,
          "Velmora - FS2002", "old" },
        { "both, FS2004 picked", BOTH, "Multiple simulators installed", IDC_FS2004, IDOK,
          "Velmora - FS2004", "new" },
        { "none installed", NONE, "Error", 0, IDOK, "Velmora - FS2004", "new" },
        { "both, FS2002 kept", BOTH, "Multiple simulators installed", 0, IDOK, "Velmora - FS2002", "old" },
    };
    std::string oldRoot = MakeFixtureSimulator("scan2002", SmallSimulatorFiles("old"));
    std::string newRoot = MakeFixtureSimulator("scan2004", SmallSimulatorFiles("new"));
    ASSERT_TRUE(RegisterSimulator(SIM_FS2004, newRoot));
    std::string folder = InstallProgram("scan");
    RunningProgram program;
    ASSERT_TRUE(StartProgram(folder, &program));
    HWND main = WaitForMainWindow(program);
    ASSERT_NE(main, (HWND)NULL);
    ASSERT_EQ(WindowText(main), "Velmora - FS2004");
    HWND list = GetDlgItem(main, IDC_GAUGE_LIST);

    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        ClearSimulators();
        if (step.registry != NONE) {
            ASSERT_TRUE(RegisterSimulator(SIM_FS2002, oldRoot));
        }
        if (step.registry == BOTH) {
            ASSERT_TRUE(RegisterSimulator(SIM_FS2004, newRoot));
        }
        if (step.dialog == NULL) {
            ASSERT_TRUE(ClickAndWait(main, IDC_SCAN));
        } else {
            ASSERT_TRUE(PostClick(main, IDC_SCAN));
            HWND dialog = WaitForProcessWindow(program.processId, step.dialog);
            ASSERT_NE(dialog, (HWND)NULL) << "step " << step.name << ": no " << step.dialog;
            EXPECT_EQ(GetWindow(dialog, GW_OWNER), main) << "step " << step.name;
            if (step.pick != 0) {
                ASSERT_TRUE(Click(dialog, step.pick));
            }
            ASSERT_TRUE(PostClick(dialog, step.button));
            ASSERT_TRUE(WaitForWindowGone(dialog)) << "step " << step.name;
            // The scan runs on a worker, Scan disabled until it is over.
            ASSERT_TRUE(WaitUntilIdle(main)) << "step " << step.name;
        }
        EXPECT_EQ(WindowText(main), step.caption) << "step " << step.name;
        EXPECT_EQ(RowsText(ListRows(list)), RowsText(SmallSimulatorRows(step.prefix))) << "step " << step.name;
        EXPECT_EQ(ControlText(main, IDC_STATUS), "Ready") << "step " << step.name;
    }
    DWORD exitCode = 0;
    ASSERT_TRUE(CloseAndWait(main, program, &exitCode));
    EXPECT_EQ(exitCode, 2u);
}

// A program ended otherwise than by its close sequence writes nothing.
TEST_F(MainWindowTest, AKilledProgramWritesNoSettings)
{
    StartedProgram started;
    ASSERT_TRUE(StartWithSimulator(SIM_FS2004, "killed", &started));
    ASSERT_TRUE(Click(started.mainWindow, IDC_ERASE));
    KillProgram(started.program);
    EXPECT_FALSE(FileExists(SettingsPath(started.folder)));
}

TEST_F(MainWindowTest, EnterWithTheFocusOnTheListChangesNothing)
{
    StartedProgram started;
    ASSERT_TRUE(StartWithSimulator(SIM_FS2004, "enter", &started));
    HWND main = started.mainWindow;
    HWND list = GetDlgItem(main, IDC_GAUGE_LIST);
    std::string rowsBefore = RowsText(ListRows(list));
    ASSERT_EQ(rowsBefore, RowsText(SmallSimulatorRows()));

    // The dialog manager moves the focus; then Enter goes to the list.
    PostMessageA(main, WM_NEXTDLGCTL, (WPARAM)list, TRUE);
    DWORD start = GetTickCount();
    while (FocusedWindow(main) != list && GetTickCount() - start < E2E_TIMEOUT_MS)
        Sleep(25);
    ASSERT_EQ(FocusedWindow(main), list) << "the focus did not reach the list";
    PostKey(list, VK_RETURN);
    // A click posted after the key is handled after it: once it shows, the
    // Enter has been through the dialog manager.
    ASSERT_TRUE(PostClick(main, IDC_ERASE));
    start = GetTickCount();
    while (CheckState(main, IDC_ERASE) != BST_CHECKED && GetTickCount() - start < E2E_TIMEOUT_MS)
        Sleep(25);
    ASSERT_EQ(CheckState(main, IDC_ERASE), BST_CHECKED);

    EXPECT_TRUE(IsWindowVisible(main)) << "Enter closed the main window";
    EXPECT_EQ(WaitForSingleObject(started.program.process, 0), (DWORD)WAIT_TIMEOUT) << "the program ended";
    EXPECT_EQ(RowsText(ListRows(list)), rowsBefore);
    EXPECT_EQ(ControlText(main, IDC_STATUS), "Ready");
    EXPECT_EQ(WindowText(main), "Velmora - FS2004");
    EXPECT_FALSE(FileExists(SettingsPath(started.folder))) << "Enter ran the close sequence";

    DWORD exitCode = 0;
    ASSERT_TRUE(CloseAndWait(main, started.program, &exitCode));
    EXPECT_EQ(exitCode, 2u);
}

// The About box opens from its button and from the system menu's item, owned
// by the main window; after it closes the main window goes on.
TEST_F(MainWindowTest, AboutOpensFromTheButtonAndTheSystemMenu)
{
    struct Case {
        const char *name;
        bool systemMenu;
    };
    const Case cases[] = { { "About button", false }, { "system menu item 1007", true } };
    StartedProgram started;
    ASSERT_TRUE(StartWithSimulator(SIM_FS2004, "about", &started));
    HWND main = started.mainWindow;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.systemMenu)
            PostMessageA(main, WM_SYSCOMMAND, IDC_ABOUT, 0);
        else
            ASSERT_TRUE(PostClick(main, IDC_ABOUT));
        HWND about = WaitForProcessWindow(started.program.processId, "About");
        ASSERT_NE(about, (HWND)NULL) << "case " << c.name << ": no About box";
        EXPECT_EQ(GetWindow(about, GW_OWNER), main) << "case " << c.name;
        PostClick(about, IDOK);
        EXPECT_TRUE(WaitForWindowGone(about)) << "case " << c.name;
        EXPECT_TRUE(IsWindowVisible(main)) << "case " << c.name;
    }
    // Any other system command number opens nothing.
    PostMessageA(main, WM_SYSCOMMAND, IDC_ABOUT + 1, 0);
    ASSERT_TRUE(PostClick(main, IDC_ERASE));
    DWORD start = GetTickCount();
    while (CheckState(main, IDC_ERASE) != BST_CHECKED && GetTickCount() - start < E2E_TIMEOUT_MS)
        Sleep(25);
    EXPECT_EQ(FindProcessWindow(started.program.processId, "About"), (HWND)NULL);

    DWORD exitCode = 0;
    ASSERT_TRUE(CloseAndWait(main, started.program, &exitCode));
    EXPECT_EQ(exitCode, 2u);
}

}  // namespace
