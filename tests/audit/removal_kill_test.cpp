/* Kill in-process: RemoveUnusedGauges on a real list view, with a gauges
   folder of the test's own and a catalogue the test fills. Moves go to the
   moved folder beside this test program; erasures go through the shell to
   Wine's trash, whose confirmation a helper thread answers. */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "audit/catalogue.h"
#include "audit/removal.h"
#include "common/e2e_removal.h"
#include "common/self_run.h"
#include "common/test_util.h"
#include "sim/simulator.h"
#include "support/memory.h"
#include "support/string_set.h"

namespace {

std::string ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof(path));
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\'));
}

std::string WindowText(HWND window)
{
    char text[512];
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

bool IsFolder(const std::string &path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

class Kill : public ::testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls = { sizeof(controls), ICC_LISTVIEW_CLASSES };
        InitCommonControlsEx(&controls);
        listView = CreateWindowExA(0, WC_LISTVIEWA, "", WS_POPUP | LVS_REPORT, 0, 0, 300, 200,
                                   NULL, NULL, GetModuleHandleA(NULL), NULL);
        statusLine = CreateWindowExA(0, "STATIC", "before", WS_POPUP, 0, 0, 300, 20, NULL, NULL,
                                     GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(listView != NULL && statusLine != NULL);
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 100;
        column.pszText = (char *)"Panel";
        SendMessageA(listView, LVM_INSERTCOLUMNA, 0, (LPARAM)&column);
        column.pszText = (char *)"Use";
        SendMessageA(listView, LVM_INSERTCOLUMNA, 1, (LPARAM)&column);

        root = MakeShortFolder("kill");
        gauges = root + "\\gauges";
        CreateDirectoryA(gauges.c_str(), NULL);
        lstrcpynA(g_simulatorRoot, root.c_str(), sizeof(g_simulatorRoot));
        moved = ProgramFolder() + "\\moved";
        RemoveTree(moved);
        g_gaugeSet = SetCreate(CompareNames);
        ASSERT_TRUE(g_gaugeSet != NULL);
    }

    void TearDown() override
    {
        SetClear(g_gaugeSet, SetFreeItem);
        BlockFree(g_gaugeSet);
        g_gaugeSet = NULL;
        DestroyWindow(listView);
        DestroyWindow(statusLine);
        RemoveTree(root);
        RemoveTree(moved);
        g_simulatorRoot[0] = '\0';
    }

    /* A file in the gauges folder, named as given (any case). */
    void Gauge(const std::string &fileName, const std::string &content = "gauge")
    {
        ForgetTrashed(gauges + "\\" + fileName);
        ASSERT_TRUE(WriteFileBytes(gauges + "\\" + fileName, content)) << fileName;
    }

    /* A catalogue record. */
    void Catalogue(const char *name, int useCount)
    {
        GaugeRecord *record = (GaugeRecord *)SetNewItem(sizeof(GaugeRecord));
        ASSERT_TRUE(record != NULL);
        lstrcpynA(record->name, name, sizeof(record->name));
        record->useCount = useCount;
        ASSERT_EQ(NULL, SetInsert(g_gaugeSet, record)) << name << " is catalogued twice";
    }

    /* A list row with the name and a use text (the text is never what
       counts: the catalogue is). */
    void Row(const char *name, const char *useText = "0")
    {
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = (int)SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0);
        item.pszText = (char *)name;
        int row = (int)SendMessageA(listView, LVM_INSERTITEMA, 0, (LPARAM)&item);
        ASSERT_GE(row, 0) << name;
        item.iItem = row;
        item.iSubItem = 1;
        item.pszText = (char *)useText;
        SendMessageA(listView, LVM_SETITEMTEXTA, row, (LPARAM)&item);
    }

    /* The usual mixture: three unused shown gauges (one stored in upper
       case), one used, one shown but not catalogued, one unused but hidden
       (no row). */
    void MixedFixture()
    {
        Gauge("Alpha.GAU", "alpha");
        Gauge("bravo.gau", "bravo");
        Gauge("charlie.gau", "charlie");
        Gauge("delta.gau", "delta");
        Gauge("echo.gau", "echo");
        Gauge("foxtrot.gau", "foxtrot");
        Catalogue("alpha", 0);
        Catalogue("bravo", 2);
        Catalogue("delta", 0);
        Catalogue("echo", 0);
        Catalogue("foxtrot", 0);
        Row("alpha");
        Row("bravo", "0");
        Row("charlie");
        Row("echo");
        Row("foxtrot", "3");
    }

    bool InGauges(const std::string &fileName) { return FileExists(gauges + "\\" + fileName); }

    HWND listView = NULL;
    HWND statusLine = NULL;
    std::string root, gauges, moved;
};

TEST_F(Kill, MoveTakesExactlyTheUnusedShownGaugesUnderTheirLowerCasedNames)
{
    MixedFixture();
    RemoveUnusedGauges(listView, statusLine, KILL_MOVE);

    struct { const char *file; bool leaves; } cases[] = {
        { "alpha.gau", true }, { "bravo.gau", false }, { "charlie.gau", false },
        { "delta.gau", false }, { "echo.gau", true }, { "foxtrot.gau", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(!c.leaves, InGauges(c.file));
        EXPECT_EQ(c.leaves ? std::string(c.file) : std::string(), StoredFileName(moved + "\\" + c.file));
    }
    EXPECT_EQ("alpha", ReadFileBytes(moved + "\\alpha.gau"));
    EXPECT_FALSE(FileExists(root + "\\moved")) << "the moved folder lies beside the program";
    EXPECT_EQ("Moving foxtrot", WindowText(statusLine));
    EXPECT_EQ(5, (int)SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0)) << "Kill leaves the list alone";
}

TEST_F(Kill, MoveLeavesAGaugeWhoseNameIsAlreadyInTheMovedFolder)
{
    Gauge("echo.gau", "new echo");
    Gauge("golf.gau", "golf");
    Catalogue("echo", 0);
    Catalogue("golf", 0);
    Row("echo");
    Row("golf");
    ASSERT_TRUE(WriteFileBytes(moved + "\\echo.gau", "old echo"));

    RemoveUnusedGauges(listView, statusLine, KILL_MOVE);
    EXPECT_EQ("new echo", ReadFileBytes(gauges + "\\echo.gau"));
    EXPECT_EQ("old echo", ReadFileBytes(moved + "\\echo.gau"));
    EXPECT_FALSE(InGauges("golf.gau"));
    EXPECT_EQ("golf", ReadFileBytes(moved + "\\golf.gau"));
}

TEST_F(Kill, MoveCreatesTheMovedFolderEvenWithNothingToMove)
{
    struct { const char *name; bool usedRow; } cases[] = { { "empty list", false }, { "only used gauges", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RemoveTree(moved);
        SetWindowTextA(statusLine, "before");
        if (c.usedRow) {
            Gauge("hotel.gau");
            Catalogue("hotel", 1);
            Row("hotel");
        }
        RemoveUnusedGauges(listView, statusLine, KILL_MOVE);
        EXPECT_TRUE(IsFolder(moved));
        EXPECT_EQ("before", WindowText(statusLine));
        if (c.usedRow) {
            EXPECT_TRUE(InGauges("hotel.gau"));
        }
    }
}

TEST_F(Kill, NoSimulatorFolderOrAnUnknownMethodDoesNothing)
{
    MixedFixture();
    struct { const char *name; const char *simRoot; int method; } cases[] = {
        { "method 2", NULL, 2 },
        { "method -1", NULL, -1 },
        { "empty simulator root, move", "", KILL_MOVE },
        { "empty simulator root, erase", "", KILL_ERASE },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.simRoot != NULL)
            lstrcpynA(g_simulatorRoot, c.simRoot, sizeof(g_simulatorRoot));
        ShellAnswerer answerer;
        StartShellAnswerer(&answerer, GetCurrentProcessId(), NULL, IDNO);
        RemoveUnusedGauges(listView, statusLine, c.method);
        EXPECT_EQ(0, StopShellAnswerer(&answerer)) << "shell dialogs";
        EXPECT_TRUE(InGauges("alpha.gau"));
        EXPECT_TRUE(InGauges("foxtrot.gau"));
        EXPECT_FALSE(FileExists(moved));
        EXPECT_EQ("before", WindowText(statusLine));
        lstrcpynA(g_simulatorRoot, root.c_str(), sizeof(g_simulatorRoot));
    }
}

TEST_F(Kill, EraseSendsTheUnusedShownGaugesToTheTrashInOneShellOperation)
{
    /* a trailing backslash on the root is as good as none */
    lstrcpynA(g_simulatorRoot, (root + "\\").c_str(), sizeof(g_simulatorRoot));
    MixedFixture();

    ShellAnswerer answerer;
    StartShellAnswerer(&answerer, GetCurrentProcessId(), NULL, IDYES);
    RemoveUnusedGauges(listView, statusLine, KILL_ERASE);
    EXPECT_EQ(1, StopShellAnswerer(&answerer)) << "one confirmation for the whole batch";

    struct { const char *file; const char *trashed; } cases[] = {
        { "Alpha.GAU", "alpha" }, { "bravo.gau", NULL }, { "charlie.gau", NULL },
        { "delta.gau", NULL }, { "echo.gau", "echo" }, { "foxtrot.gau", "foxtrot" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.trashed == NULL, InGauges(c.file));
        std::string content;
        EXPECT_EQ(c.trashed != NULL, TrashedFile(gauges + "\\" + c.file, &content))
            << "in the trash at " << TrashFolder();
        if (c.trashed != NULL) {
            EXPECT_EQ(c.trashed, content);
        }
    }
    EXPECT_EQ("Erasing foxtrot", WindowText(statusLine));
    EXPECT_FALSE(FileExists(moved)) << "erase makes no moved folder";
}

TEST_F(Kill, EraseDeclinedLeavesEveryFile)
{
    MixedFixture();
    ShellAnswerer answerer;
    StartShellAnswerer(&answerer, GetCurrentProcessId(), NULL, IDNO);
    RemoveUnusedGauges(listView, statusLine, KILL_ERASE);
    EXPECT_EQ(1, StopShellAnswerer(&answerer));
    for (const char *file : { "Alpha.GAU", "bravo.gau", "charlie.gau", "delta.gau", "echo.gau", "foxtrot.gau" })
        EXPECT_TRUE(InGauges(file)) << file;
    EXPECT_EQ("Erasing foxtrot", WindowText(statusLine));
}

TEST_F(Kill, EraseWithNothingRemovableMakesNoShellCall)
{
    struct { const char *name; bool usedRow; } cases[] = { { "empty list", false }, { "only used and unknown gauges", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.usedRow) {
            Gauge("india.gau");
            Gauge("juliet.gau");
            Catalogue("india", 4);
            Row("india");
            Row("juliet");
        }
        ShellAnswerer answerer;
        StartShellAnswerer(&answerer, GetCurrentProcessId(), NULL, IDYES);
        RemoveUnusedGauges(listView, statusLine, KILL_ERASE);
        EXPECT_EQ(0, StopShellAnswerer(&answerer)) << "shell dialogs";
        EXPECT_EQ("before", WindowText(statusLine));
        if (c.usedRow) {
            EXPECT_TRUE(InGauges("india.gau"));
            EXPECT_TRUE(InGauges("juliet.gau"));
        }
    }
}

/* The status text has 128 bytes: a name that fits is shown whole, a longer
   one is cut and ends in "...", and the gauge is still removed. Run only as
   a copy of this program on the short drive (below). */
TEST_F(Kill, DISABLED_StatusTextsFitTheirBytesWhateverTheName)
{
    struct { int method; int length; const char *prefix; bool cut; } cases[] = {
        { KILL_MOVE, 120, "Moving ", false },
        { KILL_MOVE, 121, "Moving ", true },
        { KILL_MOVE, 180, "Moving ", true },
        { KILL_ERASE, 119, "Erasing ", false },
        { KILL_ERASE, 120, "Erasing ", true },
        { KILL_ERASE, 180, "Erasing ", true },
    };
    int serial = 0;
    for (const auto &c : cases) {
        std::string label = std::string(c.prefix) + std::to_string(c.length) + " characters";
        SCOPED_TRACE(label);
        std::string name = std::string(1, (char)('a' + serial++)) + std::string(c.length - 1, 'n');
        Gauge(name + ".gau");
        Catalogue(name.c_str(), 0);
        SendMessageA(listView, LVM_DELETEALLITEMS, 0, 0);
        Row(name.c_str());

        ShellAnswerer answerer;
        StartShellAnswerer(&answerer, GetCurrentProcessId(), NULL, IDNO);
        RemoveUnusedGauges(listView, statusLine, c.method);
        StopShellAnswerer(&answerer);

        std::string expected = c.prefix + (c.cut ? name.substr(0, 127 - lstrlenA(c.prefix) - 3) + "..." : name);
        std::string shown = WindowText(statusLine);
        EXPECT_EQ(expected, shown);
        EXPECT_LE(shown.size(), 127u);
        if (c.method == KILL_MOVE) {
            EXPECT_FALSE(InGauges(name + ".gau"));
            EXPECT_TRUE(FileExists(moved + "\\" + name + ".gau"));
        }
    }
}

/* The moved folder lies beside the program: the names of up to 180
   characters fit a path there only when the program's folder is short, so
   the cases run in a copy of this program on the short drive, wherever the
   build tree lies. */
TEST(KillFromAShortFolder, StatusTextsFitTheirBytesWhateverTheName)
{
    ASSERT_FALSE(ShortDrive().empty()) << "the test prefix has no short drive (tools/wine-prefix maps it)";
    std::string folder = MakeShortFolder("killcopy");
    EXPECT_EQ(0, RunSelfCopy(folder, "removal_kill_test.exe", "Kill.DISABLED_StatusTextsFitTheirBytesWhateverTheName"))
        << "the copy in " << folder << " failed";
    RemoveTree(folder);
}

}  // namespace
