/* The gauge finder answers what GaugeIsFound answers, on a simulator whose
   gauges and panel folders hold every form a gauge takes, names that only
   look like one another, names the file system changes or refuses, short
   names and names the code page cannot spell; asked in one reading, again
   from what it kept, and afresh for each name. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audit/audit_test_window.h"
#include "panel/aircraft_walk.h"
#include "panel/gauge_finder.h"
#include "panel/panel_file.h"
#include "support/path_list.h"

namespace {

enum { ANY = -1 };

struct FinderCase {
    const char *name;       /* the case */
    std::string gauge;      /* the gauge name asked for */
    const char *panel;      /* the panel file's folder below aircraft */
    int found;              /* 1, 0, or ANY where only the system knows */
};

class GaugeFinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture = MakeFixture("finder");
        root = fixture.windowsPath;
        const char *files[] = {
            "gauges\\Alpha.gau", "gauges\\beta.CAB", "gauges\\gamma.dll", "gauges\\xy.gau",
            "gauges\\LongGaugeName.gau", "gauges\\\xc9T\xc9.gau", "gauges\\sub\\zeta.gau",
            "gauges\\console.gau", "gauges\\plain",
            "aircraft\\a\\panel\\panel.cfg", "aircraft\\a\\panel\\local.gau", "aircraft\\a\\panel\\Shared.DLL",
            "aircraft\\b\\panel\\panel.cfg", "aircraft\\b\\panel\\other.gau",
        };
        for (const char *file : files)
            ASSERT_TRUE(WriteFileBytes(root + "\\" + file, "g")) << file;
        const char *folders[] = { "gauges\\delta", "gauges\\epsilon.gau", "gauges\\dotted" };
        for (const char *folder : folders)
            ASSERT_TRUE(CreateDirectoryA((root + "\\" + folder).c_str(), NULL)) << folder;
        /* a name that the ANSI code page cannot spell: U+0101 */
        ASSERT_EQ(0, RunUnix("printf g > '" + fixture.unixPath + "/gauges/\xc4\x81" "bc.gau'"));
        gauges = root + "\\gauges";
    }
    void TearDown() override { RemoveFixture(fixture); }

    std::string PanelPath(const char *folder) const
    {
        return root + "\\aircraft\\" + folder + "\\panel\\panel.cfg";
    }

    /* The 8.3 name of gauges\LongGaugeName.gau without its extension, or
       the long name when the file system gives it none. */
    std::string ShortGaugeName() const
    {
        char path[MAX_PATH];
        DWORD length = GetShortPathNameA((gauges + "\\LongGaugeName.gau").c_str(), path, sizeof(path));
        std::string name = length > 0 && length < sizeof(path) ? path : "LongGaugeName.gau";
        name = name.substr(name.find_last_of('\\') + 1);
        return name.substr(0, name.size() - 4);
    }

    std::vector<FinderCase> Cases() const
    {
        return {
            { "a .gau file", "alpha", "a", 1 },
            { "a .gau file in other case", "ALPHA", "b", 1 },
            { "a .cab file", "beta", "a", 1 },
            { "a .dll file", "gamma", "a", 1 },
            { "a folder", "delta", "a", 1 },
            { "a folder named as a .gau file is no .gau file", "epsilon", "a", 0 },
            { "a folder named as a .gau file is a folder", "epsilon.gau", "a", 1 },
            { "a sub-folder with a backslash", "sub\\zeta", "a", 1 },
            { "a sub-folder with a slash", "sub/zeta", "b", 1 },
            { "a long name", "longgaugename", "a", 1 },
            { "the 8.3 name of a long one", ShortGaugeName(), "a", 1 },
            { "letters beyond ASCII in other case", "\xe9t\xe9", "b", 1 },
            { "a soft hyphen that the locale passes over", "x\xady", "a", 0 },
            { "a name the code page cannot spell, as its base letter", "abc", "a", 0 },
            { "a name the code page cannot spell, as another letter", "\xe2" "bc", "b", 0 },
            { "in its own panel folder", "local", "a", 1 },
            { "in another aircraft's panel folder", "local", "b", 0 },
            { "a .dll in the panel folder, in other case", "shared", "a", 1 },
            { "a file without an extension is no folder", "plain", "a", 0 },
            { "a trailing dot, which the system takes away", "dotted.", "a", 1 },
            { "a trailing blank", "dotted ", "b", ANY },
            { "the panel folder's parent", "..", "a", 1 },
            { "the panel folder itself", ".", "b", 1 },
            { "starting as a device does", "console", "a", 1 },
            { "a device", "nul", "a", ANY },
            { "another device", "com1", "b", ANY },
            { "a wildcard", "alph?", "a", ANY },
            { "another wildcard", "a*", "a", ANY },
            { "a stream", "alpha.gau:x", "a", ANY },
            { "no name", "", "a", 0 },
            { "a name nowhere", "nowhere", "a", 0 },
            { "a name longer than any file's", std::string(300, 'a'), "a", 0 },
        };
    }

    Fixture fixture;
    std::string root;
    std::string gauges;
};

/* One finder for the whole table, asked twice (the second time from what
   it kept), and a fresh one for each case: all answer as GaugeIsFound and
   as the table says. */
TEST_F(GaugeFinderTest, AnswersAsGaugeIsFound)
{
    GaugeFinder *shared = CreateGaugeFinder(gauges.c_str());
    ASSERT_NE(nullptr, shared);
    for (int round = 0; round < 2; round++) {
        for (const FinderCase &c : Cases()) {
            std::string panel = PanelPath(c.panel);
            BOOL expected = GaugeIsFound(panel.c_str(), gauges.c_str(), c.gauge.c_str());
            if (c.found != ANY) {
                EXPECT_EQ(c.found, expected) << "case " << c.name << ": GaugeIsFound of '" << c.gauge << "'";
            }
            EXPECT_EQ(expected, FindGauge(shared, panel.c_str(), gauges.c_str(), c.gauge.c_str()))
                << "case " << c.name << ", round " << round << ": '" << c.gauge << "' in " << c.panel;
            GaugeFinder *fresh = CreateGaugeFinder(gauges.c_str());
            EXPECT_EQ(expected, FindGauge(fresh, panel.c_str(), gauges.c_str(), c.gauge.c_str()))
                << "case " << c.name << ", a fresh finder: '" << c.gauge << "' in " << c.panel;
            FreeGaugeFinder(fresh);
        }
    }
    FreeGaugeFinder(shared);
}

/* What the walk of the next test works with. */
struct ListingWalk {
    GaugeFinder *finder;
    std::string gauges;
    std::vector<FinderCase> cases;
    std::string root;
    int asked;
};

void KeepWalkedListing(void *context, const char *folder, const char *names, DWORD length, BOOL whole)
{
    KeepFolderListing(((ListingWalk *)context)->finder, folder, names, length, whole);
}

/* Walk visitor: asks the table's cases of the panel file's folder. */
void AskCasesOfPanel(void *context, const char *path)
{
    ListingWalk *walk = (ListingWalk *)context;
    for (const FinderCase &c : walk->cases) {
        std::string panel = walk->root + "\\aircraft\\" + c.panel + "\\panel\\panel.cfg";
        if (lstrcmpiA(panel.c_str(), path) != 0)
            continue;
        walk->asked++;
        EXPECT_EQ(GaugeIsFound(path, walk->gauges.c_str(), c.gauge.c_str()),
                  FindGauge(walk->finder, path, walk->gauges.c_str(), c.gauge.c_str()))
            << "case " << c.name << ", with the walk's listing: '" << c.gauge << "' in " << c.panel;
    }
}

/* A finder that the walk hands each folder's listing (as the Missing
   gauges reading does) answers as GaugeIsFound for every case. */
TEST_F(GaugeFinderTest, AListingHandedOverByTheWalkAnswersAlike)
{
    ListingWalk listing = { CreateGaugeFinder(gauges.c_str()), gauges, Cases(), root, 0 };
    AircraftWalk walk;
    ZeroMemory(&walk, sizeof(walk));
    walk.panelFile = AskCasesOfPanel;
    walk.folderListing = KeepWalkedListing;
    walk.context = &listing;
    WalkAircraftFolder(&walk, (root + "\\aircraft").c_str());
    EXPECT_EQ((int)Cases().size(), listing.asked) << "cases asked in the walk";
    FreeGaugeFinder(listing.finder);

    /* the listing kept is the one answered from: one that lacks a file of
       the folder hides it, and a listing not read whole hides nothing */
    std::string folder = root + "\\aircraft\\a\\panel";
    std::string panel = PanelPath("a");
    const char names[] = "panel.cfg\0Shared.DLL\0";
    struct Case {
        const char *name;
        BOOL whole;
        BOOL found;
    };
    const Case cases[] = { { "a whole listing without it", TRUE, FALSE }, { "a listing not whole", FALSE, TRUE } };
    for (const Case &c : cases) {
        GaugeFinder *finder = CreateGaugeFinder(gauges.c_str());
        KeepFolderListing(finder, folder.c_str(), names, sizeof(names) - 1, c.whole);
        EXPECT_EQ(c.found, FindGauge(finder, panel.c_str(), gauges.c_str(), "local")) << "case " << c.name;
        EXPECT_TRUE(FindGauge(finder, panel.c_str(), gauges.c_str(), "shared")) << "case " << c.name;
        FreeGaugeFinder(finder);
    }
}

/* A finder made for one gauges folder, asked of another, or none at all,
   answers as GaugeIsFound does for the folder asked. */
TEST_F(GaugeFinderTest, AnotherGaugesFolderOrNoFinderAsksTheSystem)
{
    GaugeFinder *finder = CreateGaugeFinder(gauges.c_str());
    std::string other = root + "\\aircraft\\b\\panel";
    std::string panel = PanelPath("a");
    struct Case {
        const char *name;
        GaugeFinder *finder;
        const char *folder;
        const char *gauge;
        BOOL found;
    };
    const Case cases[] = {
        { "finder of another folder", finder, other.c_str(), "other", TRUE },
        { "finder of another folder, a name of its own", finder, other.c_str(), "alpha", FALSE },
        { "no finder", nullptr, gauges.c_str(), "alpha", TRUE },
        { "no gauges folder", finder, nullptr, "alpha", FALSE },
        { "no gauges folder, a name of the panel folder", finder, "", "local", TRUE },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.found, FindGauge(c.finder, panel.c_str(), c.folder, c.gauge)) << "case " << c.name;
    FreeGaugeFinder(finder);
}

/* With the gauges folders of add-on packages, the finder answers what
   GaugeIsFoundIn answers: a gauge that only a package brings is found, in
   any of its forms, and one that neither the panel folder, the gauges
   folder nor a package holds is not. */
TEST_F(GaugeFinderTest, PackageGaugesFoldersAnswerAsGaugeIsFoundIn)
{
    const char *files[] = { "packages\\one\\Gauges\\packed.gau", "packages\\two\\Gauges\\boxed\\inner.gau" };
    for (const char *file : files)
        ASSERT_TRUE(WriteFileBytes(root + "\\" + file, "g")) << file;
    PathList packages;
    ZeroMemory(&packages, sizeof(packages));
    PathListAdd(&packages, (root + "\\packages\\one\\Gauges").c_str());
    PathListAdd(&packages, (root + "\\packages\\two\\Gauges").c_str());
    GaugeFinder *finder = CreateGaugeFinder(gauges.c_str());
    std::string panel = PanelPath("a");
    struct Case {
        const char *gauge;
        BOOL found;
    };
    const Case cases[] = {
        { "packed", TRUE }, { "boxed", TRUE }, { "alpha", TRUE }, { "local", TRUE }, { "absent", FALSE },
        { "", FALSE },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.found, GaugeIsFoundIn(panel.c_str(), gauges.c_str(), &packages, c.gauge)) << c.gauge;
        EXPECT_EQ(c.found, FindGaugeIn(finder, panel.c_str(), gauges.c_str(), &packages, c.gauge)) << c.gauge;
        EXPECT_EQ(c.found, FindGaugeIn(nullptr, panel.c_str(), gauges.c_str(), &packages, c.gauge)) << c.gauge;
    }
    EXPECT_FALSE(FindGaugeIn(finder, panel.c_str(), gauges.c_str(), nullptr, "packed"));
    FreeGaugeFinder(finder);
    PathListFree(&packages);
}

}  // namespace
