#include "audit/panel_count.h"

#include "audit/catalogue.h"
#include "panel/aircraft_walk.h"
#include "panel/panel_file.h"

/* The catalogue record that an entry naming gaugeName counts for, or null:
   through the count's index when it has one, else from the set itself; both
   answer alike. */
void *FindCountedGauge(const CountTarget *count, const char *gaugeName)
{
    return count->index != NULL ? NameIndexFind(count->index, gaugeName) : SetFind(count->catalogue, gaugeName);
}

/* Entry visitor of the counting: raises the use count of the gauge that
   the entry names, when the catalogue has it. */
static void CountEntry(void *context, const PanelEntry *entry)
{
    GaugeRecord *record = (GaugeRecord *)FindCountedGauge((const CountTarget *)context, entry->gaugeName);
    if (record != NULL)
        record->useCount++;
}

/* Counts the gauge entries of every window of the panel file at panelPath
   (the windows that "Window Titles" lists, then the virtual cockpits). A
   file that is there but cannot be read is noted in the count's gap. */
void CountPanelFile(const CountTarget *count, const char *panelPath)
{
    PanelFile panel;
    if (OpenPanelFile(&panel, panelPath, count->gap))
        VisitPanelEntries(&panel, CountEntry, (void *)count);
    ClosePanelFile(&panel);
}

/* Walk visitor: counts one panel file. */
static void CountWalkedPanel(void *context, const char *path)
{
    CountPanelFile((const CountTarget *)context, path);
}

/* Counts every panel file in folder and below it into the use counts of
   catalogue, telling progress (null: nobody) of the walk's folders and
   ending early when it asks (the gap then says so), and
   notes in gap what could not be read: an aircraft folder that is not
   there, not a folder or a link leading nowhere, and a walk that found no
   panel file at all, make the count incomplete too, since no installed
   simulator has no panel. The lookups go through an index of the
   catalogue, which does not change while it is counted, so that each costs
   the same whatever its size; without memory for the index they go to the
   set. */
void CountAircraftFolder(WorkProgress *progress, const char *folder, StringSet *catalogue, ScanGap *gap)
{
    if (!CheckAircraftFolder(folder, gap))
        return;
    NameIndex *index = NameIndexBuild(catalogue);
    CountTarget count = { catalogue, index, gap };
    AircraftWalk walk;
    ZeroMemory(&walk, sizeof(walk));
    walk.progress = progress;
    walk.gap = gap;
    walk.panelFile = CountWalkedPanel;
    walk.context = &count;
    WalkAircraftFolder(&walk, folder);
    if (index != NULL)
        NameIndexFree(index);
    if (walk.panelFiles == 0)
        NoteGap(gap, SCAN_GAP_NO_PANELS, folder);
}

/* Counts every panel file in folder and below it into the main window's
   catalogue, noting gaps in the last scan's record and naming each folder
   in statusLine (null: none) as the walk enters it (see
   CountAircraftFolder). */
void ScanAircraftFolder(HWND statusLine, const char *folder)
{
    WorkProgress progress;
    ProgressShowIn(&progress, statusLine);
    CountAircraftFolder(&progress, folder, g_gaugeSet, &g_scanGap);
}
