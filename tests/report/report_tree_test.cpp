/* The Report's tree, read back from the real dialog: the aircraft walk, the
   variations, the panel files, the windows and the gauge entries. */
#include <gtest/gtest.h>

#include "panel/panel_file.h"
#include "report_harness.h"

namespace {

const char *kOnePanel =
    "[Window Titles]\r\nWindow00=Main\r\n"
    "[Window00]\r\ngauge00=a!b,1,2,3,4\r\n";

TEST(ReportTree, NestedFoldersComeDeepestFirstAllUnderPlanes)
{
    FixtureSimulator sim("report-nested");
    sim.Write("aircraft\\aircraft.cfg", "[fltsim.0]\r\nTitle=Top\r\n");
    sim.Write("aircraft\\outer\\aircraft.cfg", "[fltsim.0]\r\nTitle=Outer\r\n");
    sim.Write("aircraft\\outer\\inner\\aircraft.cfg", "[fltsim.0]\r\nTitle=Inner\r\n");
    sim.Write("aircraft\\outer\\inner\\panel\\panel.cfg", kOnePanel);
    sim.Write("aircraft\\outer\\inner\\deepest\\aircraft.cfg", "[fltsim.0]\r\nTitle=Deepest\r\n");

    ReportView view = OpenReport(sim.root + "\\");
    EXPECT_EQ("Planes [1/0] +\n"
              "  Deepest [1/0]\n"
              "  Inner [1/0] -\n"
              "    Main [3/3] -\n"
              "      a!b [4/4]\n"
              "  Outer [1/0]\n"
              "  Top [1/0]\n",
              view.outline);
    EXPECT_EQ("1 panels, 4 aircrafts", view.panelsLabel);
}

/* Only the folder entries "." and ".." themselves are passed over: a
   folder whose name merely compares equal to them linguistically is an
   aircraft folder like any other. */
TEST(ReportTree, FoldersThatLookLikeDotEntriesAreWalked)
{
    struct Case {
        const char *name;
        const char *folder;
    };
    const Case cases[] = {
        { "dot and soft hyphen", ".\xad" },
        { "two dots and soft hyphen", "..\xad" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FixtureSimulator sim("report-dots");
        sim.Write(std::string("aircraft\\") + c.folder + "\\aircraft.cfg", "[fltsim.0]\r\nTitle=Hidden\r\n");
        ReportView view = OpenReport(sim.root);
        EXPECT_EQ("Planes [1/0] +\n  Hidden [1/0]\n", view.outline) << "case " << c.name;
        EXPECT_EQ("0 panels, 1 aircrafts", view.panelsLabel) << "case " << c.name;
    }
}

TEST(ReportTree, VariationsAreSectionsContainingFltsimDotWithATitle)
{
    FixtureSimulator sim("report-sections");
    sim.Write("aircraft\\c172\\aircraft.cfg",
              "[General]\r\nTitle=General section\r\n"
              "[FLTSIM.0]\r\ntitle=Upper\r\n"
              "[FltSim.1]\r\nTitle=Mixed\r\n"
              "[my.fltsim.extra]\r\nTitle=Contains\r\n"
              "[fltsim]\r\nTitle=No dot\r\n"
              "[fltsim.2]\r\npanel=untitled\r\n"
              "[fltsim.3]\r\nTitle=\r\npanel=untitled\r\n"
              "[fltsim.4]\r\nTitle=   \r\npanel=untitled\r\n");
    /* the untitled variations' panel: reading it would count its window */
    sim.Write("aircraft\\c172\\PANEL.untitled\\panel.cfg", kOnePanel);

    ReportView view = OpenReport(sim.root);
    EXPECT_EQ("Planes [1/0] +\n"
              "  Upper [1/0]\n"
              "  Mixed [1/0]\n"
              "  Contains [1/0]\n",
              view.outline);
    EXPECT_EQ("0 panels, 3 aircrafts", view.panelsLabel);
}

TEST(ReportTree, PanelValueSelectsThePanelFolderBesideTheAircraft)
{
    FixtureSimulator sim("report-panels");
    sim.Write("aircraft\\c172\\aircraft.cfg",
              "[fltsim.0]\r\nTitle=Empty value\r\npanel=\r\n"
              "[fltsim.1]\r\nTitle=Ifr value\r\npanel=ifr\r\n"
              "[fltsim.2]\r\nTitle=No key\r\n"
              "[fltsim.3]\r\nTitle=Long value\r\npanel=abcdefghijklmnopqrst\r\n"
              "[fltsim.4]\r\nTitle=Missing folder\r\npanel=none\r\n");
    sim.Write("aircraft\\c172\\PANEL\\panel.cfg",
              "[Window Titles]\r\nWindow00=Plain\r\n[Window00]\r\ngauge00=plain!g,1\r\n");
    sim.Write("aircraft\\c172\\PANEL.ifr\\panel.cfg",
              "[Window Titles]\r\nWindow00=Ifr\r\n[Window00]\r\ngauge00=ifr!g,1\r\n");
    /* the whole value names the folder, not its first 15 characters */
    sim.Write("aircraft\\c172\\PANEL.abcdefghijklmno\\panel.cfg",
              "[Window Titles]\r\nWindow00=Cut\r\n");
    sim.Write("aircraft\\c172\\PANEL.abcdefghijklmnopqrst\\panel.cfg",
              "[Window Titles]\r\nWindow00=Uncut\r\n");

    ReportView view = OpenReport(sim.root);
    EXPECT_EQ("Planes [1/0] +\n"
              "  Empty value [1/0] -\n"
              "    Plain [3/3] -\n"
              "      plain!g [4/4]\n"
              "  Ifr value [1/0] -\n"
              "    Ifr [3/3] -\n"
              "      ifr!g [4/4]\n"
              "  No key [1/0] -\n"
              "    Plain [3/3] -\n"
              "      plain!g [4/4]\n"
              "  Long value [1/0] -\n"
              "    Uncut [3/3]\n"
              "  Missing folder [1/0]\n",
              view.outline);
    EXPECT_EQ("4 panels, 5 aircrafts", view.panelsLabel);
}

TEST(ReportTree, EveryWindowTitlesKeyCountsButOnlyTitledWindowsShow)
{
    FixtureSimulator sim("report-windows");
    sim.Write("aircraft\\twin\\aircraft.cfg",
              "[fltsim.0]\r\nTitle=First\r\npanel=vc\r\n"
              "[fltsim.1]\r\nTitle=Second\r\npanel=vc\r\n");
    sim.Write("aircraft\\twin\\panel.vc\\panel.cfg",
              "[Window Titles]\r\n"
              "Window00=Main\r\n"
              "Window01=\r\n"
              "Window02=Radios\r\n"
              "Window03=No section\r\n"
              "[Window00]\r\ngauge00=main!g,1\r\n"
              "[Window01]\r\ngauge00=hidden!g,1\r\n"
              "[Window02]\r\nGauge00=radio!com,1\r\n"
              "[Extra]\r\ngauge00=unlisted!g,1\r\n");

    ReportView view = OpenReport(sim.root);
    const char *windows =
        "    Main [3/3] -\n"
        "      main!g [4/4]\n"
        "    Radios [3/3] -\n"
        "      radio!com [4/4]\n"
        "    No section [3/3]\n";
    EXPECT_EQ(std::string("Planes [1/0] +\n") +
              "  First [1/0] -\n" + windows +
              "  Second [1/0] -\n" + windows,
              view.outline);
    /* four keys, read once for each variation that names the panel */
    EXPECT_EQ("8 panels, 2 aircrafts", view.panelsLabel);
}

/* Virtual cockpit sections show after the listed windows, named as the file
   writes them where they first stand, each once and each a panel; a panel
   file without Window Titles shows its virtual cockpits alone. */
TEST(ReportTree, VirtualCockpitsShowAfterTheListedWindows)
{
    FixtureSimulator sim("report-cockpits");
    sim.Write("aircraft\\jet\\aircraft.cfg",
              "[fltsim.0]\r\nTitle=Jet\r\n[fltsim.1]\r\nTitle=Glider\r\npanel=vc\r\n");
    sim.Write("aircraft\\jet\\panel\\panel.cfg",
              "[Window Titles]\r\nWindow00=Main\r\nVCOCKPIT03=Listed cockpit\r\n"
              "[VCockpit02]\r\ngauge00=gps!g,1\r\n"
              "[Window00]\r\ngauge00=main!g,1\r\n"
              "[vcockpit03]\r\ngauge00=listed!g,1\r\n"
              "[Vcockpit01]\r\nGauge00=Xpdr!g,1\r\ngauge01=radio!com,2\r\n"
              "[VCOCKPIT02]\r\ngauge00=again!g,1\r\n"
              "[VCockpit]\r\ngauge00=not a cockpit!g,1\r\n");
    sim.Write("aircraft\\jet\\panel.vc\\panel.cfg",
              "[VCockpit01]\r\ngauge00=only!g,1\r\n");

    ReportView view = OpenReport(sim.root);
    EXPECT_EQ("Planes [1/0] +\n"
              "  Jet [1/0] -\n"
              "    Main [3/3] -\n"
              "      main!g [4/4]\n"
              "    Listed cockpit [3/3] -\n"
              "      listed!g [4/4]\n"
              "    VCockpit02 [3/3] -\n"
              "      gps!g [4/4]\n"
              "    Vcockpit01 [3/3] -\n"
              "      Xpdr!g [4/4]\n"
              "      radio!com [4/4]\n"
              "  Glider [1/0] -\n"
              "    VCockpit01 [3/3] -\n"
              "      only!g [4/4]\n",
              view.outline);
    EXPECT_EQ("5 panels, 2 aircrafts", view.panelsLabel);
    /* the windows come when an aircraft is first expanded; the labels
       counted them all at the opening */
    EXPECT_EQ(0, view.aircraftFilledAtOpening);
}

/* Two variations one after the other whose panel folders are different
   files, though a linguistic comparison of their paths calls them equal:
   each must show the windows of its own panel file. */
TEST(ReportTree, NeighbouringVariationsWithLookAlikePanelFoldersShowTheirOwnWindows)
{
    struct Case {
        const char *name;
        const char *firstPanel;
        const char *secondPanel;
    };
    const Case cases[] = {
        { "ae, then the ligature", "ae", "\xe6" },
        { "ss, then sharp s", "ss", "\xdf" },
        { "xy, then x soft hyphen y", "xy", "x\xady" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FixtureSimulator sim("report-lookalike");
        sim.Write("aircraft\\c172\\aircraft.cfg",
                  std::string("[fltsim.0]\r\nTitle=First\r\npanel=") + c.firstPanel +
                  "\r\n[fltsim.1]\r\nTitle=Second\r\npanel=" + c.secondPanel + "\r\n");
        const std::string first = std::string("aircraft\\c172\\PANEL.") + c.firstPanel + "\\panel.cfg";
        const std::string second = std::string("aircraft\\c172\\PANEL.") + c.secondPanel + "\\panel.cfg";
        sim.Write(first, "[Window Titles]\r\nWindow00=First window\r\n");
        sim.Write(second, "[Window Titles]\r\nWindow00=Second window\r\n");
        ASSERT_EQ("[Window Titles]\r\nWindow00=First window\r\n", ReadFileBytes(sim.root + "\\" + first))
            << "the two panel folders are one on this file system";

        ReportView view = OpenReport(sim.root);
        EXPECT_EQ("Planes [1/0] +\n"
                  "  First [1/0] -\n"
                  "    First window [3/3]\n"
                  "  Second [1/0] -\n"
                  "    Second window [3/3]\n",
                  view.outline)
            << "case " << c.name;
    }
}

TEST(ReportTree, GaugeItemShowsTheFirstFieldOfEachGaugeKey)
{
    struct Case {
        const char *key;
        const char *value;
        const char *shown;  /* null: the key gets no item */
    };
    const std::string longValue(100, 'w');
    const Case cases[] = {
        { "gauge00", "name!sub,10,20,30,40", "name!sub" },
        { "Gauge12", "whole", "whole" },
        { "mygauge", ",abc", "abc" },
        { "GAUGE03", ",,,", ",,," },
        { "gauge04", "Mixed!Case,1,2", "Mixed!Case" },
        { "gauge05", ",,x,y", "x" },
        { "file", "main.bmp", nullptr },
        { "size_mm", "640,480", nullptr },
        { "gauge06", "", nullptr },
        { "gauge07", longValue.c_str(), nullptr },  /* shown cut, checked below */
    };
    std::string window = "[Window Titles]\r\nWindow00=Main\r\n[Window00]\r\n";
    std::vector<std::string> expected;
    for (const Case &c : cases) {
        window += std::string(c.key) + "=" + c.value + "\r\n";
        if (c.shown != nullptr)
            expected.push_back(c.shown);
    }
    expected.push_back(longValue.substr(0, 79));

    FixtureSimulator sim("report-gauges");
    sim.Write("aircraft\\c172\\aircraft.cfg", "[fltsim.0]\r\nTitle=C172\r\n");
    sim.Write("aircraft\\c172\\panel\\panel.cfg", window);

    ReportView view = OpenReport(sim.root);
    std::string prefix = "Planes [1/0] +\n  C172 [1/0] -\n    Main [3/3] -\n";
    ASSERT_EQ(prefix, view.outline.substr(0, prefix.size())) << view.outline;
    std::vector<std::string> shown;
    size_t at = prefix.size();
    while (at < view.outline.size()) {
        size_t end = view.outline.find('\n', at);
        shown.push_back(view.outline.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(expected.size(), shown.size()) << view.outline;
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ("      " + expected[i] + " [4/4]", shown[i]) << "gauge entry " << i;
}

/* A gauge entry whose gauge cannot be found where the simulator looks (the
   panel's own folder, then the gauges folder; a .gau, .cab or .dll file or
   a folder of the name) shows the missing-gauge picture; the others the
   gauge picture. The fixture's gauges are none unless a case makes one. */
TEST(ReportTree, GaugesThatCannotBeFoundAreMarked)
{
    struct Case {
        const char *name;
        const char *value;          /* the gauge entry */
        const char *make;           /* what the case lays out, below the simulator; null: nothing */
        bool folder;                /* make is a folder */
        bool found;
    };
    const Case cases[] = {
        { "a .gau in the gauges folder", "Cessna!Speed,1", "gauges\\cessna.gau", false, true },
        { "a .cab in the gauges folder", "xml!needle,1", "gauges\\xml.cab", false, true },
        { "a .dll in the gauges folder", "modern!x,1", "gauges\\modern.dll", false, true },
        { "a folder in the gauges folder", "unpacked!x,1", "gauges\\unpacked", true, true },
        { "a .gau in the panel folder", "local!x,1", "aircraft\\c172\\panel\\local.gau", false, true },
        { "a folder in the panel folder", "panelxml!x", "aircraft\\c172\\panel\\panelxml", true, true },
        { "sub-folder with a backslash", "Vendor\\Overhead!Lights,1", "gauges\\vendor\\overhead.gau", false, true },
        { "sub-folder with a slash", "Vendor/Sounds!Chime", "gauges\\Vendor\\sounds.GAU", false, true },
        { "file named in other case", "CASED!x", "gauges\\Cased.Gau", false, true },
        { "nothing of the name", "absent!x,1", nullptr, false, false },
        { "a folder named like the file", "dirgau!x", "gauges\\dirgau.gau", true, false },
        { "a file named like the folder", "plain!x", "gauges\\plain", false, false },
        { "another extension", "text!x", "gauges\\text.ini", false, false },
        { "a gauge of another aircraft's panel", "other!x", "aircraft\\b737\\panel\\other.gau", false, false },
        { "a blank before the bang", "cessna !x", nullptr, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FixtureSimulator sim("report-missing");
        sim.Write("aircraft\\c172\\aircraft.cfg", "[fltsim.0]\r\nTitle=C172\r\n");
        sim.Write("aircraft\\c172\\panel\\panel.cfg",
                  std::string("[Window Titles]\r\nWindow00=Main\r\n[Window00]\r\ngauge00=") + c.value +
                  "\r\n[VCockpit01]\r\ngauge00=" + c.value + "\r\n");
        sim.Folder("gauges");
        if (c.make != nullptr && c.folder) {
            sim.Folder(c.make);
        } else if (c.make != nullptr) {
            sim.Write(c.make, "");
        }
        ReportView view = OpenReport(sim.root);
        std::string field = c.value;
        field = field.substr(0, field.find(','));
        const char *image = c.found ? " [2/2]\n" : " [4/4]\n";
        EXPECT_EQ("Planes [1/0] +\n  C172 [1/0] -\n    Main [3/3] -\n      " + field + image +
                  "    VCockpit01 [3/3] -\n      " + field + image,
                  view.outline)
            << "case " << c.name;
    }
}

TEST(ReportTree, GarbageConfigurationGivesNoAircraft)
{
    FixtureSimulator sim("report-garbage");
    std::string garbage;
    unsigned seed = 12345;
    for (int i = 0; i < 8192; i++) {
        seed = seed * 1103515245u + 12345u;
        garbage += (char)(seed >> 16);
    }
    sim.Write("aircraft\\garbage\\aircraft.cfg", garbage);
    sim.Write("aircraft\\good\\aircraft.cfg", "[fltsim.0]\r\nTitle=Good\r\n");

    ReportView view = OpenReport(sim.root);
    EXPECT_EQ("Planes [1/0] +\n  Good [1/0]\n", view.outline);
    EXPECT_EQ("0 panels, 1 aircrafts", view.panelsLabel);
    EXPECT_EQ(1, view.endCode);
}

/* A section list longer than its 65520-byte block is cut inside one name:
   the cut name must not be taken for another section. */
TEST(ReportTree, SectionListThatFillsTheBlockLosesOnlyWhatDidNotFit)
{
    const int listSize = PANEL_LIST_SIZE;
    std::string config = "[fltsim.0]\r\nTitle=First\r\n[fltsim.1]\r\nTitle=Second\r\n";
    int used = 9 + 9;       /* "fltsim.0" and "fltsim.1" with their zero bytes */
    /* pad so that "fltsim.1000" starts 8 characters before the list's cut:
       cut there it would read as "fltsim.1" */
    const int cutStart = listSize - 2 - 8;
    int serial = 0;
    while (used < cutStart) {
        int room = cutStart - used - 1;
        int length = room > 40 ? 30 : room;
        char name[64];
        snprintf(name, sizeof(name), "p%05d", serial++);
        std::string section = std::string(name) + std::string(length > 6 ? length - 6 : 0, 'x');
        section = section.substr(0, length);
        config += "[" + section + "]\r\nkey=value\r\n";
        used += length + 1;
    }
    ASSERT_EQ(cutStart, used);
    config += "[fltsim.1000]\r\nTitle=Beyond the cut\r\n[fltsim.2000]\r\nTitle=Far beyond\r\n";

    FixtureSimulator sim("report-full-list");
    sim.Write("aircraft\\big\\aircraft.cfg", config);

    ReportView view = OpenReport(sim.root);
    EXPECT_EQ("Planes [1/0] +\n  First [1/0]\n  Second [1/0]\n", view.outline);
    EXPECT_EQ("0 panels, 2 aircrafts", view.panelsLabel);
}

TEST(ReportTree, KeyListThatFillsTheBlockStopsInsideIt)
{
    /* 3000 gauge keys of 25 characters: more than one block of key names */
    std::string window = "[Window Titles]\r\nWindow00=Main\r\n[Window00]\r\n";
    const int keyCount = 3000;
    for (int i = 0; i < keyCount; i++) {
        char line[64];
        snprintf(line, sizeof(line), "gauge_%019d=g%d,1\r\n", i, i);
        window += line;
    }
    FixtureSimulator sim("report-full-keys");
    sim.Write("aircraft\\big\\aircraft.cfg", "[fltsim.0]\r\nTitle=Big\r\n");
    sim.Write("aircraft\\big\\panel\\panel.cfg", window);

    ReportView view = OpenReport(sim.root);
    /* whole names that fit: 65518 characters of 26-byte names */
    const int fitting = (PANEL_LIST_SIZE - 2) / 26;
    int gauges = 0;
    for (size_t at = view.outline.find("[4/4]"); at != std::string::npos;
         at = view.outline.find("[4/4]", at + 1))
        gauges++;
    EXPECT_EQ(fitting, gauges);
    char last[64];
    snprintf(last, sizeof(last), "      g%d [4/4]\n", fitting - 1);
    EXPECT_NE(std::string::npos, view.outline.find(last)) << "last whole key " << last;
    EXPECT_EQ(1, view.endCode);
}

TEST(ReportTree, MissingFoldersGiveTheRootAlone)
{
    struct Case {
        const char *name;
        bool makeRoot;
        bool trailingBackslash;
    };
    const Case cases[] = {
        { "no aircraft folder", true, false },
        { "no aircraft folder, root with backslash", true, true },
        { "no simulator folder at all", false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FixtureSimulator sim("report-missing");
        sim.Write("gauges\\a.gau", "");
        std::string root = c.makeRoot ? sim.root : sim.root + "\\absent";
        ReportView view = OpenReport(c.trailingBackslash ? root + "\\" : root);
        EXPECT_EQ("Planes [1/0]\n", view.outline);
        EXPECT_EQ("0 panels, 0 aircrafts", view.panelsLabel);
    }
}

/* With no simulator chosen the Report must not fall back on the current
   folder, which here holds an aircraft and a gauge. */
TEST(ReportTree, EmptyRootShowsNothingFromTheCurrentFolder)
{
    FixtureSimulator sim("report-current");
    sim.Write("aircraft\\here\\aircraft.cfg", "[fltsim.0]\r\nTitle=Here\r\n");
    sim.Write("gauges\\here.gau", "");
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof(previous), previous);
    ASSERT_TRUE(SetCurrentDirectoryA(sim.root.c_str()));
    ReportView view = OpenReport("");
    SetCurrentDirectoryA(previous);

    EXPECT_EQ("Planes [1/0]\n", view.outline);
    EXPECT_EQ("0 panels, 0 aircrafts", view.panelsLabel);
    EXPECT_TRUE(view.gauges.empty());
    EXPECT_EQ("0 gauges", view.gaugesLabel);
}

}  // namespace

/* A panel file that holds only [fltsim] alias=<folder> borrows the panel of
   that folder below the aircraft folder: its windows and gauges show under
   the aircraft, and the missing-gauge marks look in the borrowed folder. An
   alias is followed once; one to an alias, to a folder without a panel
   file or to nothing shows the aircraft without windows. */
TEST(ReportTree, PanelAliasesShowTheBorrowedPanel)
{
    FixtureSimulator sim("report-alias");
    sim.Folder("gauges");
    sim.Write("gauges\\radio.gau", "");
    sim.Write("aircraft\\c172\\aircraft.cfg", "[fltsim.0]\r\nTitle=C172\r\n");
    sim.Write("aircraft\\c172\\panel\\panel.cfg",
              "[Window Titles]\r\nWindow00=Main\r\n[Window00]\r\ngauge00=radio!r,1\r\ngauge01=own!o,1\r\n"
              "[VCockpit01]\r\ngauge00=local!l\r\n");
    sim.Write("aircraft\\c172\\panel\\local.gau", "");
    sim.Write("aircraft\\shared\\panel\\panel.cfg",
              "[Window Titles]\r\nWindow00=Shared\r\n[Window00]\r\ngauge00=radio!r,1\r\n");
    sim.Write("aircraft\\c172\\copy\\aircraft.cfg",
              "[fltsim.0]\r\nTitle=Other aircraft\r\n"
              "[fltsim.1]\r\nTitle=No aircraft folder\r\npanel=slash\r\n"
              "[fltsim.2]\r\nTitle=To an alias\r\npanel=chain\r\n"
              "[fltsim.3]\r\nTitle=No panel there\r\npanel=empty\r\n"
              "[fltsim.4]\r\nTitle=To nothing\r\npanel=gone\r\n");
    sim.Write("aircraft\\c172\\copy\\panel\\panel.cfg", "[fltsim]\r\nalias=c172\\panel\r\n");
    /* found here, but the borrowed panel's folder is where it is looked for */
    sim.Write("aircraft\\c172\\copy\\panel\\own.gau", "");
    sim.Write("aircraft\\c172\\copy\\panel.slash\\panel.cfg", "[fltsim]\r\nalias=/shared/panel/\r\n");
    sim.Write("aircraft\\c172\\copy\\panel.chain\\panel.cfg", "[fltsim]\r\nalias=c172\\copy\\panel\r\n");
    sim.Write("aircraft\\c172\\copy\\panel.empty\\panel.cfg", "[fltsim]\r\nalias=c172\\copy\r\n");
    sim.Write("aircraft\\c172\\copy\\panel.gone\\panel.cfg", "[fltsim]\r\nalias=nowhere\\panel\r\n");

    ReportView view = OpenReport(sim.root);
    EXPECT_EQ("Planes [1/0] +\n"
              "  Other aircraft [1/0] -\n"
              "    Main [3/3] -\n"
              "      radio!r [2/2]\n"
              "      own!o [4/4]\n"
              "    VCockpit01 [3/3] -\n"
              "      local!l [2/2]\n"
              "  No aircraft folder [1/0] -\n"
              "    Shared [3/3] -\n"
              "      radio!r [2/2]\n"
              "  To an alias [1/0]\n"
              "  No panel there [1/0]\n"
              "  To nothing [1/0]\n"
              "  C172 [1/0] -\n"
              "    Main [3/3] -\n"
              "      radio!r [2/2]\n"
              "      own!o [4/4]\n"
              "    VCockpit01 [3/3] -\n"
              "      local!l [2/2]\n",
              view.outline);
    EXPECT_EQ("5 panels, 6 aircrafts", view.panelsLabel);
}

/* An entry that names its gauge through a [Strings] macro shows as the file
   writes it, and is marked by what the macro names. */
TEST(ReportTree, MacroEntriesShowAsWrittenAndAreLookedUpByWhatTheyName)
{
    FixtureSimulator sim("report-macro");
    sim.Folder("gauges");
    sim.Write("gauges\\cessna.gau", "");
    sim.Write("aircraft\\c172\\aircraft.cfg", "[fltsim.0]\r\nTitle=C172\r\n");
    sim.Write("aircraft\\c172\\panel\\panel.cfg",
              "[Window Titles]\r\nWindow00=Main\r\n[Window00]\r\ngauge00=%speed%,1,1\r\n"
              "gauge01=%gone%!x,1\r\ngauge02=%speed%!other\r\n[Strings]\r\nspeed=\"Cessna!Speed\"\r\n");
    ReportView view = OpenReport(sim.root);
    EXPECT_EQ("Planes [1/0] +\n"
              "  C172 [1/0] -\n"
              "    Main [3/3] -\n"
              "      %speed% [2/2]\n"
              "      %gone%!x [4/4]\n"
              "      %speed%!other [2/2]\n",
              view.outline);
}
