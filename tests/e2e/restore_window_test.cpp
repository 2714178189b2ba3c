/* Undoing a Kill end to end: the real velmora.exe moves the unused gauges
   of two simulators into its moved folder (one Kill each, the simulator
   chosen by Scan), and a later run of the program, driven from this process,
   lists them in the Restore window with the folders they came from and puts
   them all back: both simulators' folders are then as before the Kill. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/e2e.h"
#include "common/test_util.h"
#include "res/resource.h"

namespace {

class RestoreWindowE2e : public E2eTest {};

typedef std::vector<std::vector<std::string>> Rows;

/* Answers the chooser that the program shows (at start-up or on Scan) with
   the simulator's radio button and OK. */
bool Choose(DWORD processId, int radio)
{
    HWND chooser = WaitForProcessWindow(processId, "Multiple simulators installed");
    if (chooser == NULL || !Click(chooser, radio) || !PostClick(chooser, IDOK))
        return false;
    return WaitForWindowGone(chooser);
}

/* Starts the program in folder on the simulator of radio; null when no main
   window came. */
HWND StartOn(const std::string &folder, int radio, RunningProgram *program)
{
    if (!StartProgram(folder, program) || !Choose(program->processId, radio))
        return NULL;
    return WaitForMainWindow(*program);
}

/* The names in a folder (files and folders, "." and ".." left out), in
   lower case and sorted. */
std::vector<std::string> FolderNames(const std::string &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        CharLowerBuffA(&name[0], (DWORD)name.size());
        names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

std::string Joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += name + " ";
    return text;
}

/* Every file of the fixture with its bytes, and nothing more in its gauges
   folder. */
void ExpectAsLaidOut(const std::string &root, const std::vector<FixtureFile> &files)
{
    std::vector<std::string> gauges;
    for (const FixtureFile &f : files) {
        EXPECT_EQ(f.content, ReadFileBytes(root + "\\" + f.path)) << root << "\\" << f.path;
        if (f.path.compare(0, 7, "gauges\\") == 0) {
            std::string name = f.path.substr(7);
            CharLowerBuffA(&name[0], (DWORD)name.size());
            gauges.push_back(name);
        }
    }
    std::sort(gauges.begin(), gauges.end());
    EXPECT_EQ(Joined(gauges), Joined(FolderNames(root + "\\gauges"))) << "the gauges folder of " << root;
}

TEST_F(RestoreWindowE2e, ALaterRunPutsBackWhatTwoKillsMoved)
{
    std::vector<FixtureFile> fs2002 = SmallSimulatorFiles("old");
    std::vector<FixtureFile> fs2004 = SmallSimulatorFiles("new");
    fs2004.push_back({ "gauges\\newDelta.GAU", "delta gauge" });
    std::string oldRoot = MakeFixtureSimulator("restore2002", fs2002);
    std::string newRoot = MakeFixtureSimulator("restore2004", fs2004);
    ASSERT_FALSE(oldRoot.empty());
    ASSERT_FALSE(newRoot.empty());
    ASSERT_TRUE(RegisterSimulator(SIM_FS2002, oldRoot));
    ASSERT_TRUE(RegisterSimulator(SIM_FS2004, newRoot));
    std::string folder = InstallProgram("restore");
    ASSERT_FALSE(folder.empty());
    Rows newRows = SmallSimulatorRows("new");
    newRows.insert(newRows.begin() + 2, { "newdelta", "0" });

    /* the first run: a Kill in move mode on each simulator */
    RunningProgram first;
    HWND main = StartOn(folder, IDC_FS2004, &first);
    ASSERT_NE(nullptr, main);
    HWND list = GetDlgItem(main, IDC_GAUGE_LIST);
    ASSERT_EQ(BST_CHECKED, CheckState(main, IDC_MOVE)) << "move mode is the default";
    ASSERT_EQ(newRows, ListRows(list));
    ASSERT_TRUE(ClickAndWait(main, IDC_KILL));
    EXPECT_EQ((Rows{ { "newalpha", "1" }, { "newgamma", "2" } }), ListRows(list));
    ASSERT_TRUE(PostClick(main, IDC_SCAN));
    ASSERT_TRUE(Choose(first.processId, IDC_FS2002));
    ASSERT_TRUE(WaitUntilIdle(main)) << "the scan did not end";
    ASSERT_EQ(SmallSimulatorRows("old"), ListRows(list));
    ASSERT_TRUE(ClickAndWait(main, IDC_KILL));
    EXPECT_EQ((Rows{ { "oldalpha", "1" }, { "oldgamma", "2" } }), ListRows(list));
    DWORD exitCode = 0;
    ASSERT_TRUE(CloseAndWait(main, first, &exitCode));
    std::string moved = folder + "\\moved";
    ASSERT_EQ("journal.txt newbeta.gau newdelta.gau oldbeta.gau ", Joined(FolderNames(moved)));

    /* a later run, on FS2004: the Restore window over the main window */
    RunningProgram later;
    main = StartOn(folder, IDC_FS2004, &later);
    ASSERT_NE(nullptr, main);
    list = GetDlgItem(main, IDC_GAUGE_LIST);
    ASSERT_EQ((Rows{ { "newalpha", "1" }, { "newgamma", "2" } }), ListRows(list));
    ASSERT_TRUE(PostClick(main, IDC_RESTORE));
    HWND window = WaitForProcessWindow(later.processId, "Restore moved gauges");
    ASSERT_NE(nullptr, window) << "no Restore window";
    EXPECT_EQ(main, GetWindow(window, GW_OWNER));
    EXPECT_FALSE(IsWindowEnabled(main)) << "the main window stayed enabled";
    HWND gauges = GetDlgItem(window, IDC_RESTORE_LIST);
    std::vector<std::string> headers;
    for (int column = 0; column < 3; column++)
        headers.push_back(ListColumnHeader(gauges, column));
    EXPECT_EQ(std::vector<std::string>({ "Gauge", "Moved from", "Moved on" }), headers);
    Rows rows = ListRows(gauges, 3);
    ASSERT_EQ(3u, rows.size());
    const char *const names[] = { "newbeta.gau", "newdelta.gau", "oldbeta.gau" };
    const std::string origins[] = { newRoot + "\\gauges", newRoot + "\\gauges", oldRoot + "\\gauges" };
    for (size_t i = 0; i < rows.size(); i++) {
        EXPECT_EQ(names[i], rows[i][0]) << "row " << i;
        EXPECT_EQ(origins[i], rows[i][1]) << "row " << i;
        EXPECT_EQ(19u, rows[i][2].size()) << "row " << i << ": moved on " << rows[i][2];
    }
    EXPECT_EQ("", ControlText(window, IDC_RESTORE_NOTE)) << "the last Kill moved";

    for (int row = 0; row < 3; row++)
        ASSERT_TRUE(SetListSelection(gauges, row, true));
    ASSERT_TRUE(Click(window, IDC_RESTORE_GAUGES));
    EXPECT_EQ(0, ListRowCount(gauges)) << "every gauge went back";
    EXPECT_EQ(nullptr, FindProcessWindow(later.processId, "Velmora")) << "a message box after a full Restore";
    CloseByCancel(window);
    ASSERT_TRUE(WaitForWindowGone(window));
    EXPECT_TRUE(WaitUntilIdle(main)) << "the scan did not end";
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(newRows, ListRows(list)) << "the main list is scanned again";

    ExpectAsLaidOut(oldRoot, fs2002);
    ExpectAsLaidOut(newRoot, fs2004);
    EXPECT_EQ("journal.txt ", Joined(FolderNames(moved)));
    EXPECT_EQ(std::string::npos, ReadFileBytes(moved + "\\journal.txt").find("moved\t"))
        << "the journal still names a gauge that went back";
    ASSERT_TRUE(CloseAndWait(main, later, &exitCode));
    EXPECT_EQ(2u, exitCode);
}

}  // namespace
