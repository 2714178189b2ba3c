/* The Report of the real velmora.exe, opened with the main window's
   "&Report" button and read from this process. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/e2e.h"
#include "common/e2e_report.h"
#include "res/resource.h"

namespace {

class ReportWindow : public E2eTest {};

std::vector<FixtureFile> ReportFixture()
{
    return {
        { "gauges\\Cessna.GAU", "cessna gauge" },
        { "gauges\\attitude.gau", "attitude gauge" },
        { "aircraft\\c172\\aircraft.cfg",
          "[General]\r\natc_type=Cessna\r\n"
          "[FLTSIM.0]\r\nTitle=Cessna 172\r\n"
          "[fltsim.1]\r\nTitle=Cessna 172 IFR\r\npanel=ifr\r\n" },
        { "aircraft\\c172\\panel\\panel.cfg",
          "[Window Titles]\r\nWindow00=Main Panel\r\n"
          "[Window00]\r\nfile=main.bmp\r\ngauge00=Cessna!Airspeed,10,20,60,60\r\ngauge01=attitude,80,20,60,60\r\n" },
        { "aircraft\\c172\\panel.ifr\\panel.cfg",
          "[Window Titles]\r\nWindow00=IFR Panel\r\nWindow01=GPS\r\n"
          "[Window01]\r\ngauge00=gps!Map,0,0,100,100\r\n" },
        { "aircraft\\c172\\trainer\\aircraft.cfg", "[fltsim.0]\r\nTitle=Trainer\r\n" },
    };
}

void CloseByOk(HWND report) { PostClick(report, IDOK); }

}  // namespace

TEST_F(ReportWindow, OpensFromTheMainWindowWithTheTreeListAndLabels)
{
    std::string root = MakeFixtureSimulator("report", ReportFixture());
    ASSERT_FALSE(root.empty());
    ASSERT_TRUE(RegisterSimulator(SIM_FS2004, root));
    std::string folder = InstallProgram("report");
    ASSERT_FALSE(folder.empty());
    RunningProgram program;
    ASSERT_TRUE(StartProgram(folder, &program));
    HWND mainWindow = WaitForMainWindow(program);
    ASSERT_NE(nullptr, mainWindow);

    const std::string outline =
        "Planes [1/0] +\n"
        "  Trainer [1/0]\n"
        "  Cessna 172 [1/0] -\n"
        "    Main Panel [3/3] -\n"
        "      Cessna!Airspeed [2/2]\n"
        "      attitude [2/2]\n"
        "  Cessna 172 IFR [1/0] -\n"
        "    IFR Panel [3/3]\n"
        "    GPS [3/3] -\n"
        "      gps!Map [4/4]\n";
    const std::vector<std::string> gauges = { "attitude.gau", "cessna.gau" };
    struct Case {
        const char *name;
        void (*close)(HWND);
    } cases[] = {
        { "closed by OK", CloseByOk },
        { "closed by Esc", CloseByEscape },
        { "closed by the close box", CloseByCloseBox },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PostClick(mainWindow, IDC_REPORT);
        HWND report = WaitForProcessWindow(program.processId, "Report");
        ASSERT_NE(nullptr, report) << "no Report window";
        EXPECT_EQ(mainWindow, GetWindow(report, GW_OWNER)) << "owner";
        EXPECT_FALSE(IsWindowEnabled(mainWindow)) << "the main window stayed enabled";

        ASSERT_TRUE(WaitUntilFilled(report, IDC_REPORT_TREE)) << "the tree was not filled";
        EXPECT_EQ(outline, RemoteTreeOutline(GetDlgItem(report, IDC_REPORT_TREE)));
        EXPECT_EQ(gauges, ListBoxItems(GetDlgItem(report, IDC_FOUND_GAUGES)));
        EXPECT_EQ("3 panels, 3 aircrafts", ControlText(report, IDC_PANELS_LABEL));
        EXPECT_EQ("2 gauges", ControlText(report, IDC_GAUGES_LABEL));

        c.close(report);
        EXPECT_TRUE(WaitForWindowGone(report)) << "the Report stayed";
        EXPECT_TRUE(IsWindowEnabled(mainWindow)) << "the main window stayed disabled";
    }

    CloseByCancel(mainWindow);
    DWORD exitCode = 0;
    ASSERT_TRUE(WaitForExit(program, &exitCode));
    EXPECT_EQ(2u, exitCode);
}
