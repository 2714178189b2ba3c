#include "report/used_by.h"

#include <string.h>

#include "audit/catalogue.h"
#include "audit/panel_count.h"
#include "report/variations.h"
#include "sim/simulator.h"
#include "support/memory.h"
#include "support/name_index.h"

/* Rows the list first has room for; it doubles from there. */
#define FIRST_ROW_CAPACITY 16
/* Bytes an aircraft text first has room for. */
#define FIRST_AIRCRAFT_SIZE 256
/* What stands between two titles of the Aircraft text. */
#define AIRCRAFT_SEPARATOR "; "

/* What the walk of the panel files works with. */
struct UsedByWalk {
    UsedByList *list;
    const void *record;             /* the gauge's catalogue record */
    const NameIndex *index;         /* the catalogue's index, or null */
    const char *folder;             /* the aircraft folder, as walked */
    int folderLength;
    UsedByPanel *lastPanel;         /* the panel file of the last row */
};

/* Orders the panel items by their keys, byte for byte: lstrcmpA would take
   names that differ (a soft hyphen and none) for one file. */
static int ComparePanelKeys(const void *a, const void *b)
{
    return strcmp((const char *)a, (const char *)b);
}

/* Writes into key (size bytes) what tells the file at path from every other
   as the file system does: its full path (".", ".." and "/" resolved as
   opening it resolves them), upper-cased, since names match without regard
   to case. Returns FALSE when it does not fit. */
BOOL MakePanelKey(const char *path, char *key, DWORD size)
{
    DWORD length = GetFullPathNameA(path, size, key, NULL);
    if (length == 0 || length >= size) {
        if ((DWORD)lstrlenA(path) >= size)
            return FALSE;
        lstrcpynA(key, path, size);
        length = (DWORD)lstrlenA(key);
    }
    CharUpperBuffA(key, length);
    return TRUE;
}

/* Returns the panel item of the file at path, making it when the list has
   none yet; null when it cannot be made. Consecutive entries come from one
   file, so the last one found is asked first. */
static UsedByPanel *PanelOf(UsedByWalk *walk, const char *path)
{
    if (walk->lastPanel != NULL && strcmp(walk->lastPanel->path, path) == 0)
        return walk->lastPanel;
    char key[USED_BY_KEY_SIZE];
    if (lstrlenA(path) >= MAX_PATH || !MakePanelKey(path, key, sizeof(key)))
        return NULL;
    UsedByPanel *panel = (UsedByPanel *)SetFind(walk->list->panels, key);
    if (panel == NULL) {
        panel = (UsedByPanel *)SetNewItem(sizeof(UsedByPanel));
        if (panel == NULL)
            return NULL;
        lstrcpynA(panel->key, key, sizeof(panel->key));
        lstrcpynA(panel->path, path, sizeof(panel->path));
        if (strncmp(path, walk->folder, walk->folderLength) == 0 && path[walk->folderLength] == '\\')
            panel->relative = walk->folderLength + 1;
        if (SetInsert(walk->list->panels, panel) != NULL) {
            SetFreeItem(panel);     /* cannot be: the set had no such key */
            return NULL;
        }
    }
    walk->lastPanel = panel;
    return panel;
}

/* Returns a new row at the end of the list, or null when there is no room
   for one. */
static UsedByRow *NewRow(UsedByList *list)
{
    if (list->rowCount == list->rowCapacity) {
        int capacity = list->rowCapacity == 0 ? FIRST_ROW_CAPACITY : list->rowCapacity * 2;
        DWORD size = (DWORD)capacity * sizeof(UsedByRow);
        UsedByRow *rows = (UsedByRow *)(list->rows == NULL ? BlockAlloc(size) : BlockResize(list->rows, size));
        if (rows == NULL)
            return NULL;
        list->rows = rows;
        list->rowCapacity = capacity;
    }
    return &list->rows[list->rowCount++];
}

/* Writes the Window text of entry into text (USED_BY_TEXT_SIZE bytes): the
   title that "Window Titles" gives the window, or the section's name for a
   virtual cockpit that it does not list and for a window without a title. */
static void WindowTextOf(const PanelEntry *entry, char *text)
{
    if (!entry->virtualCockpit &&
        ProfileValue(entry->profile, WINDOW_TITLES_SECTION, entry->section, "", text, USED_BY_TEXT_SIZE) > 0)
        return;
    lstrcpynA(text, entry->section, USED_BY_TEXT_SIZE);
}

/* Visitor of the panel walk: makes a row of every entry that the counting
   credits to the gauge's record, by the counting's own lookup. */
static void CollectEntry(void *context, const PanelEntry *entry)
{
    UsedByWalk *walk = (UsedByWalk *)context;
    const void *record = walk->index != NULL ? NameIndexFind(walk->index, entry->gaugeName)
                                             : SetFind(g_gaugeSet, entry->gaugeName);
    if (record != walk->record)
        return;
    UsedByPanel *panel = PanelOf(walk, entry->panelPath);
    if (panel == NULL)
        return;
    UsedByRow *row = NewRow(walk->list);
    if (row == NULL)
        return;
    row->panel = panel;
    WindowTextOf(entry, row->window);
    lstrcpynA(row->entry, entry->value, sizeof(row->entry));
}

/* Appends title to the panel's Aircraft text, after a separator when it
   holds one already. A title that finds no room is left out. */
static void AppendAircraft(UsedByPanel *panel, const char *title)
{
    DWORD separator = panel->aircraftLength > 0 ? sizeof(AIRCRAFT_SEPARATOR) - 1 : 0;
    DWORD needed = panel->aircraftLength + separator + (DWORD)lstrlenA(title) + 1;
    if (needed > panel->aircraftSize) {
        DWORD size = panel->aircraftSize == 0 ? FIRST_AIRCRAFT_SIZE : panel->aircraftSize * 2;
        if (size < needed)
            size = needed;
        char *text = (char *)(panel->aircraft == NULL ? BlockAlloc(size) : BlockResize(panel->aircraft, size));
        if (text == NULL)
            return;
        panel->aircraft = text;
        panel->aircraftSize = size;
    }
    if (separator > 0)
        lstrcpynA(panel->aircraft + panel->aircraftLength, AIRCRAFT_SEPARATOR, separator + 1);
    lstrcpynA(panel->aircraft + panel->aircraftLength + separator, title,
              panel->aircraftSize - panel->aircraftLength - separator);
    panel->aircraftLength = needed - 1;
}

/* Visitor of the aircraft walk: a variation whose panel is one of the
   list's panel files adds its title to that file's Aircraft text. */
static void CreditVariation(void *context, const AircraftVariation *variation)
{
    StringSet *panels = (StringSet *)context;
    char key[USED_BY_KEY_SIZE];
    if (variation->panelPath == NULL || !MakePanelKey(variation->panelPath, key, sizeof(key)))
        return;
    UsedByPanel *panel = (UsedByPanel *)SetFind(panels, key);
    if (panel != NULL)
        AppendAircraft(panel, variation->title);
}

/* Fills list (its old content is not looked at) with a row for every gauge
   entry of the panel files below the simulator's aircraft folder that the
   counting credits to the catalogue record of gaugeName, read from the disk
   as it is now by the counting's own walk; then gives each panel file the
   titles of the variations whose panel it is. The scan's record of what it
   could not read stays as the scan left it. Returns the number of rows;
   what memory does not allow is left out. */
int GatherUsedBy(UsedByList *list, const char *gaugeName)
{
    ZeroMemory(list, sizeof(*list));
    char folder[2048];
    if (g_gaugeSet == NULL || SimulatorPath(folder, sizeof(folder), "aircraft") == NULL)
        return 0;
    const void *record = SetFind(g_gaugeSet, gaugeName);
    list->panels = SetCreate(ComparePanelKeys);
    if (record == NULL || list->panels == NULL)
        return 0;

    UsedByWalk walk;
    ZeroMemory(&walk, sizeof(walk));
    walk.list = list;
    walk.record = record;
    walk.folder = folder;
    walk.folderLength = lstrlenA(folder);
    NameIndex *index = NameIndexBuild(g_gaugeSet);
    walk.index = index;
    /* no status line: the main window's keeps the scan's last word */
    ScanGap scanGap = g_scanGap;
    WalkPanelFiles(NULL, folder, CollectEntry, &walk);
    g_scanGap = scanGap;
    if (index != NULL)
        NameIndexFree(index);

    if (list->panels->count > 0)
        WalkAircraftVariations(folder, CreditVariation, list->panels);
    return list->rowCount;
}

/* Releases one panel item and its Aircraft text. */
static void FreePanel(void *item)
{
    UsedByPanel *panel = (UsedByPanel *)item;
    BlockFree(panel->aircraft);
    SetFreeItem(panel);
}

/* Releases everything GatherUsedBy gave list; the list is empty after. */
void FreeUsedBy(UsedByList *list)
{
    if (list->panels != NULL) {
        SetClear(list->panels, FreePanel);
        BlockFree(list->panels);
    }
    BlockFree(list->rows);
    ZeroMemory(list, sizeof(*list));
}

/* The row's panel file, below the aircraft folder. */
const char *UsedByPanelFile(const UsedByRow *row)
{
    return row->panel->path + row->panel->relative;
}

/* The titles of the variations whose panel is the row's panel file, joined
   with "; "; "" when there are none. */
const char *UsedByAircraft(const UsedByRow *row)
{
    return row->panel->aircraft != NULL ? row->panel->aircraft : "";
}
