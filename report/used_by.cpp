#include "report/used_by.h"

#include <string.h>

#include "audit/catalogue.h"
#include "audit/panel_count.h"
#include "panel/aircraft_walk.h"
#include "panel/panel_file.h"
#include "sim/containers.h"
#include "support/memory.h"
#include "support/name_index.h"
#include "support/paths.h"

/* Rows the list first has room for; it doubles from there. */
#define FIRST_ROW_CAPACITY 16
/* Bytes an aircraft text first has room for. */
#define FIRST_AIRCRAFT_SIZE 256
/* What stands between two titles of the Aircraft text. */
#define AIRCRAFT_SEPARATOR "; "

/* A panel file that borrows the panel of another aircraft, by the keys of
   both (see MakePanelKey). */
struct UsedByAlias {
    char key[USED_BY_KEY_SIZE];     /* first field: the item's key in the set */
    char borrowedKey[USED_BY_KEY_SIZE];
};

/* What the walk of the panel files works with. */
struct UsedByWalk {
    UsedByList *list;
    const void *record;             /* the gauge's catalogue record */
    CountTarget count;               /* the counting's lookup of a gauge name */
    const char *folder;             /* the aircraft container being walked:
                                       aliases are relative to it */
    const char *base;               /* what a panel file's path is shown
                                       below: the aircraft folder, or a later
                                       simulator's install folder */
    int baseLength;
    UsedByPanel *lastPanel;         /* the panel file of the last row */
    StringSet *aliases;             /* UsedByAlias items by key */
};

/* Orders the panel items by their keys, byte for byte: lstrcmpA would take
   names that differ (a soft hyphen and none) for one file. */
static int ComparePanelKeys(const void *a, const void *b)
{
    return strcmp((const char *)a, (const char *)b);
}

/* Writes into key (size bytes) what tells the file at path from every other
   as the file system does (see MakePathKey). Returns FALSE when it does not
   fit. */
BOOL MakePanelKey(const char *path, char *key, DWORD size)
{
    return MakePathKey(path, key, size);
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
        if (walk->baseLength > 0 && strncmp(path, walk->base, walk->baseLength) == 0
            && path[walk->baseLength] == '\\')
            panel->relative = walk->baseLength + 1;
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
    const char *title = entry->window->title;
    lstrcpynA(text, !entry->virtualCockpit && title[0] != '\0' ? title : entry->section, USED_BY_TEXT_SIZE);
}

/* Visitor of the panel walk: makes a row of every entry that the counting
   credits to the gauge's record, by the counting's own lookup. */
static void CollectEntry(void *context, const PanelEntry *entry)
{
    UsedByWalk *walk = (UsedByWalk *)context;
    if (FindCountedGauge(&walk->count, entry->gaugeName) != walk->record)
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

/* Notes that the panel file at path borrows the panel file at borrowed, so
   that the variations whose panel it is count as the borrowed file's. A
   note that cannot be made is left out. */
static void NoteAlias(UsedByWalk *walk, const char *path, const char *borrowed)
{
    UsedByAlias *alias = (UsedByAlias *)SetNewItem(sizeof(UsedByAlias));
    if (alias == NULL)
        return;
    if (!MakePanelKey(path, alias->key, sizeof(alias->key))
        || !MakePanelKey(borrowed, alias->borrowedKey, sizeof(alias->borrowedKey))
        || SetInsert(walk->aliases, alias) != NULL)
        SetFreeItem(alias);
}

/* Walk visitor: reads one panel file as the counting does, making a row of
   each entry that counts for the gauge, and notes the panel it borrows. */
static void CollectPanelFile(void *context, const char *path)
{
    UsedByWalk *walk = (UsedByWalk *)context;
    PanelFile panel;
    if (OpenPanelFile(&panel, path, NULL)) {
        VisitPanelEntries(&panel, CollectEntry, walk);
        char borrowed[MAX_PATH];
        if (walk->aliases != NULL && BorrowedPanelPath(&panel, walk->folder, borrowed, sizeof(borrowed)) != NULL)
            NoteAlias(walk, path, borrowed);
    }
    ClosePanelFile(&panel);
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

/* Variation visitor: a variation whose panel is one of the list's panel
   files adds its title to that file's Aircraft text; one whose panel
   borrows another aircraft's adds it to the borrowed file's, as the
   simulator shows that one (an alias is followed once: not to a file that
   borrows again). */
static void CreditVariation(void *context, const AircraftVariation *variation)
{
    UsedByWalk *walk = (UsedByWalk *)context;
    char key[USED_BY_KEY_SIZE];
    if (variation->panelPath == NULL || !MakePanelKey(variation->panelPath, key, sizeof(key)))
        return;
    const UsedByAlias *alias = walk->aliases != NULL ? (const UsedByAlias *)SetFind(walk->aliases, key) : NULL;
    if (alias != NULL) {
        if (SetFind(walk->aliases, alias->borrowedKey) != NULL)
            return;
        lstrcpynA(key, alias->borrowedKey, sizeof(key));
    }
    UsedByPanel *panel = (UsedByPanel *)SetFind(walk->list->panels, key);
    if (panel != NULL)
        AppendAircraft(panel, variation->title);
}

/* Writes the folder that the panel files of containers are shown below
   into base (baseSize bytes): for a later simulator its install folder, as
   its containers spell it (full, without a final backslash); "" for FS2002
   and FS2004, whose one container is that folder. */
static void ShownBase(const SimulatorContainers *containers, char *base, int baseSize)
{
    base[0] = '\0';
    if (!containers->later)
        return;
    DWORD length = GetFullPathNameA(containers->root, (DWORD)baseSize, base, NULL);
    if (length == 0 || length >= (DWORD)baseSize)
        base[0] = '\0';
    else if (length > 3)
        StripBackslash(base);
}

/* Fills list (its old content is not looked at) with a row for every gauge
   entry of the panel files below the simulator's aircraft containers that
   the counting credits to the catalogue record of gaugeName, read from the
   disk as it is now by the counting's own walk and reader, container by
   container; then gives each panel file the titles of the variations whose
   panel it is. Nothing of this reading touches the last scan's record of
   what it could not read. Returns the number of rows; what memory does not
   allow is left out. */
int GatherUsedBy(UsedByList *list, const char *gaugeName)
{
    return GatherUsedByWith(list, gaugeName, NULL);
}

/* The same reading, touching no window (it may run on a worker while the
   interface thread leaves the sets alone), telling progress (null: nobody)
   of the walks' folders and ending early, with the rows found so far, once
   that asks it to stop. */
int GatherUsedByWith(UsedByList *list, const char *gaugeName, WorkProgress *progress)
{
    ZeroMemory(list, sizeof(*list));
    if (g_gaugeSet == NULL || g_simulatorRoot[0] == '\0')
        return 0;
    const void *record = SetFind(g_gaugeSet, gaugeName);
    list->panels = SetCreate(ComparePanelKeys);
    if (record == NULL || list->panels == NULL)
        return 0;

    SimulatorContainers containers;
    ReadSimulatorContainers(&containers, NULL);
    char base[1024];
    ShownBase(&containers, base, sizeof(base));
    UsedByWalk walk;
    ZeroMemory(&walk, sizeof(walk));
    walk.list = list;
    walk.record = record;
    walk.aliases = SetCreate(ComparePanelKeys);
    NameIndex *index = NameIndexBuild(g_gaugeSet);
    walk.count.catalogue = g_gaugeSet;
    walk.count.index = index;
    AircraftWalk panels;
    ZeroMemory(&panels, sizeof(panels));
    panels.progress = progress;
    panels.panelFile = CollectPanelFile;
    panels.context = &walk;
    for (walk.folder = FirstContainer(&containers); walk.folder != NULL && !panels.stopped;
         walk.folder = NextContainer(&containers, walk.folder)) {
        walk.base = base[0] != '\0' ? base : walk.folder;
        walk.baseLength = lstrlenA(walk.base);
        WalkAircraftFolder(&panels, walk.folder);
    }
    if (index != NULL)
        NameIndexFree(index);

    for (const char *folder = FirstContainer(&containers);
         folder != NULL && list->panels->count > 0 && !ProgressStopAsked(progress);
         folder = NextContainer(&containers, folder))
        WalkAircraftVariationsWith(folder, NULL, progress, CreditVariation, &walk);
    FreeContainers(&containers);
    if (walk.aliases != NULL) {
        SetClear(walk.aliases, SetFreeItem);
        BlockFree(walk.aliases);
    }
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

/* The row's panel file, below the aircraft folder (FS2002, FS2004) or the
   install folder (the later simulators); a panel file of a container
   elsewhere in full. */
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
