// The real velmora.exe with damaged settings and with settings it cannot
// write: the window works, the close writes what it can and the program
// ends with 2.
#include "common/e2e.h"
#include "common/test_util.h"
#include "res/resource.h"

namespace {

// Both tests run the same cycle: prepare a simulator and a settings file, start the program,
// inspect the gauge list through its window handles, close the window, and then look at what is on
// disk. The first varies the text of the settings and expects the close to replace it with the
// values shown. The second varies what blocks the file and expects the program to run and end
// normally anyway. Each case finishes with CleanUpE2e, because the next one reuses the same folder
// tags.
class BadInputTest : public E2eTest {};

TEST_F(BadInputTest, DamagedSettingsGiveAWorkingWindow)
{
    // The two widths are expected both in the list's columns and, as decimal text, in the file
    // after the close.
    struct Case {
        const char *name;
        std::string settings;
        int panelWidth;
        int useWidth;
        int erase;      // state of "Erase files"
    };
    // Numbers outside the accepted range give the defaults 200, 100 and Move, whereas leading
    // digits count: "120px" gives 120 and "7 wide" gives 7. The binary case passes an explicit
    // length because its text contains a zero byte, at which a plain C string would end.
    const Case cases[] = {
        // Text that is no number reads as 0: a zero width, and Erase on.
        { "letters", "[Settings]\r\nPanelColWidth=abc\r\nUseColWidth=xyz\r\nMoveMethod=abc\r\n", 0, 0,
          BST_CHECKED },
        { "negative numbers", "[Settings]\r\nPanelColWidth=-5\r\nUseColWidth=-1\r\nMoveMethod=-5\r\n", 200,
          100, BST_UNCHECKED },
        { "huge numbers",
          "[Settings]\r\nPanelColWidth=99999999999\r\nUseColWidth=2147483648\r\nMoveMethod=99999999999\r\n",
          200, 100, BST_UNCHECKED },
        { "just over the limit", "[Settings]\r\nPanelColWidth=32768\r\nUseColWidth=40000\r\n", 200, 100,
          BST_UNCHECKED },
        { "digits then text", "[Settings]\r\nPanelColWidth=120px\r\nUseColWidth=7 wide\r\n", 120, 7,
          BST_UNCHECKED },
        // An empty value is no value: the defaults apply.
        { "empty values", "[Settings]\r\nPanelColWidth=\r\nUseColWidth=\r\nMoveMethod=\r\n", 200, 100,
          BST_UNCHECKED },
        { "binary junk", std::string("\x01\xff[\x00\x7fSettings\r\n=\r\n\xfe\xfe", 16), 200, 100,
          BST_UNCHECKED },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartedProgram started;
        ASSERT_TRUE(StartWithSimulator(SIM_FS2004, "damaged", &started, c.settings));
        HWND main = started.mainWindow;
        HWND list = GetDlgItem(main, IDC_GAUGE_LIST);
        EXPECT_EQ(WindowText(main), "Velmora - FS2004") << "case " << c.name;
        EXPECT_EQ(ListRows(list), SmallSimulatorRows()) << "case " << c.name;
        EXPECT_EQ(ListColumnWidth(list, 0), c.panelWidth) << "case " << c.name;
        EXPECT_EQ(ListColumnWidth(list, 1), c.useWidth) << "case " << c.name;
        EXPECT_EQ(CheckState(main, IDC_ERASE), c.erase) << "case " << c.name;
        // Erase and Move exclude each other, so exactly one must be checked whatever MoveMethod
        // held.
        EXPECT_EQ(CheckState(main, IDC_MOVE), c.erase == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED)
            << "case " << c.name;

        DWORD exitCode = 0;
        ASSERT_TRUE(CloseAndWait(main, started.program, &exitCode)) << "case " << c.name;
        EXPECT_EQ(exitCode, 2u) << "case " << c.name;
        // What is written back is what the window showed.
        EXPECT_EQ(SettingText(started.folder, "PanelColWidth"), std::to_string(c.panelWidth))
            << "case " << c.name;
        // For example, UseColWidth=-1 is shown as 100 and must come back as "100", not "-1".
        EXPECT_EQ(SettingText(started.folder, "UseColWidth"), std::to_string(c.useWidth))
            << "case " << c.name;
        // MoveMethod is 0 for Erase and 1 for Move.
        EXPECT_EQ(SettingText(started.folder, "MoveMethod"), c.erase == BST_CHECKED ? "0" : "1")
            << "case " << c.name;
        CleanUpE2e();
    }
}

enum Obstacle { READ_ONLY_FOLDER, LOCKED_FILE, FOLDER_IN_PLACE };

TEST_F(BadInputTest, SettingsThatCannotBeWrittenAreLostQuietly)
{
    struct Case {
        const char *name;
        Obstacle obstacle;
    };
    const Case cases[] = {
        { "read-only program folder and settings file", READ_ONLY_FOLDER },
        { "settings file held open by another program", LOCKED_FILE },
        { "a folder where the settings file belongs", FOLDER_IN_PLACE },
    };
    // These values differ from what the test sets later (Erase and width 222), so a write that
    // gets through changes the file.
    const std::string original = "[Settings]\r\nPanelColWidth=150\r\nUseColWidth=50\r\nMoveMethod=1\r\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string root = MakeFixtureSimulator("readonly", SmallSimulatorFiles());
        ASSERT_TRUE(RegisterSimulator(SIM_FS2004, root));
        std::string folder = InstallProgram("readonly");
        ASSERT_FALSE(folder.empty());
        std::string ini = SettingsPath(folder);
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (c.obstacle == FOLDER_IN_PLACE) {
            ASSERT_TRUE(CreateDirectoryA(ini.c_str(), NULL));
        } else {
            ASSERT_TRUE(WriteSettingsFile(folder, original));
        }
        if (c.obstacle == READ_ONLY_FOLDER) {
            // The file is marked as well as the folder, since on Windows a folder's read-only
            // attribute does not stop writes to files inside it.
            ASSERT_TRUE(SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY));
            ASSERT_TRUE(SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        if (c.obstacle == LOCKED_FILE) {
            // Share mode 0 refuses every other open. Taken before the program starts, the lock
            // blocks the read at start-up as well as the write at the close.
            lock = CreateFileA(ini.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
            ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        }

        RunningProgram program;
        ASSERT_TRUE(StartProgram(folder, &program));
        HWND main = WaitForMainWindow(program);
        ASSERT_NE(main, (HWND)NULL) << "case " << c.name << ": no main window";
        EXPECT_EQ(ListRows(GetDlgItem(main, IDC_GAUGE_LIST)), SmallSimulatorRows()) << "case " << c.name;
        // Changing the mode and a column width gives the close something new to save.
        ASSERT_TRUE(Click(main, IDC_ERASE));
        ASSERT_TRUE(SetListColumnWidth(GetDlgItem(main, IDC_GAUGE_LIST), 0, 222));
        DWORD exitCode = 0;
        ASSERT_TRUE(CloseAndWait(main, program, &exitCode)) << "case " << c.name << ": did not end";
        EXPECT_EQ(exitCode, 2u) << "case " << c.name;

        // The lock must go before the file is read back below, as it would refuse this process's
        // own second open too.
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
        // A read-only attribute left in place could hinder the removal of the folder.
        SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (c.obstacle == FOLDER_IN_PLACE) {
            // INVALID_FILE_ATTRIBUTES has every bit set, so the directory test alone would also
            // pass for a missing path.
            DWORD attributes = GetFileAttributesA(ini.c_str());
            EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                << "case " << c.name;
        } else if (c.obstacle == LOCKED_FILE) {
            EXPECT_EQ(ReadFileBytes(ini), original) << "case " << c.name;
        } else {
            // Wine lets the owner of the files (root here) write through the
            // read-only attribute; the program must simply end well.
            std::string moveMethod = SettingText(folder, "MoveMethod");
            // "1" means the attribute held and the old value stayed; "0" means the Erase click was
            // saved.
            EXPECT_TRUE(moveMethod == "0" || moveMethod == "1") << "case " << c.name << ": " << moveMethod;
            // Windows refuses to delete a read-only file, so the attribute is cleared before the
            // clean-up.
            SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        CleanUpE2e();
    }
}

}  // namespace
