// Help requests from the chooser of the real velmora.exe reach HtmlHelpA
// with the chooser's one help context, 101, and the help file beside the
// program (through the recording hhctrl.ocx of the end-to-end helpers).
#include "common/e2e.h"
#include "common/test_util.h"
#include "res/resource.h"

namespace {

class ChooserHelpTest : public E2eTest {};

TEST_F(ChooserHelpTest, EveryHelpRequestAsksForContext101)
{
    ASSERT_TRUE(InstallHelpRecorder()) << "no recording hhctrl.ocx in the build";
    ASSERT_TRUE(RegisterSimulator(SIM_FS2002, MakeFixtureSimulator("help2002", {})));
    ASSERT_TRUE(RegisterSimulator(SIM_FS2004, MakeFixtureSimulator("help2004", {})));
    std::string folder = InstallProgram("chooserhelp");
    ASSERT_FALSE(folder.empty());
    std::string log = NewHelpLog();
    RunningProgram program;
    ASSERT_TRUE(StartProgram(folder, &program, log));
    HWND chooser = WaitForProcessWindow(program.processId, "Multiple simulators installed");
    ASSERT_NE((HWND)NULL, chooser) << "no chooser";

    struct {
        const char *name;
        bool (*request)(HWND);
    } cases[] = {
        { "Help button", [](HWND d) { return Click(d, IDHELP); } },
        { "help request on FS 200&4", [](HWND d) { return SendHelpRequest(d, IDC_FS2004); } },
        { "F1 on OK", [](HWND d) { return PressF1(d, IDOK); } },
    };
    const std::string expected = "15 101 " + folder + "\\velmora.chm";
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(cases[i].request(chooser));
        std::vector<std::string> lines = WaitForHelpLog(log, i + 1);
        ASSERT_EQ(i + 1, lines.size()) << "help calls logged after " << cases[i].name;
        EXPECT_EQ(expected, lines[i]);
        EXPECT_TRUE(IsWindowVisible(chooser)) << "the help request ended the chooser";
    }

    CloseByCancel(chooser);
    DWORD exitCode = 99;
    ASSERT_TRUE(WaitForExit(program, &exitCode)) << "still running after Cancel";
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ(3u, ReadHelpLog(log).size()) << "more help calls than requests";
}

}  // namespace
