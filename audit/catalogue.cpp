#include <windows.h>
#include <commctrl.h>

#include "audit/catalogue.h"
#include "audit/exclusion.h"
#include "audit/panel_count.h"
#include "sim/simulator.h"
#include "support/memory.h"
#include "support/paths.h"

/* The catalogue of gauge files and the names the user excluded; both live
   as long as the main window. */
StringSet *g_gaugeSet;
StringSet *g_exclusionSet;
ScanGap g_scanGap;

/* Forgets the gaps of the scan before: a new scan starts complete. */
void ResetScanGap(void)
{
    ZeroMemory(&g_scanGap, sizeof(g_scanGap));
}

/* Marks the scan under way as incomplete because of path (kind a
   ScanGapKind); only the first gap is kept, since that is the one the user
   is told about. */
void NoteScanGap(int kind, const char *path)
{
    if (g_scanGap.kind != SCAN_COMPLETE || kind == SCAN_COMPLETE)
        return;
    g_scanGap.kind = kind;
    lstrcpynA(g_scanGap.path, path != NULL ? path : "", sizeof(g_scanGap.path));
}

/* A sentence for the user on why a scan was incomplete. */
const char *ScanGapReason(int kind)
{
    switch (kind) {
    case SCAN_GAP_EXCLUSION:
        return "The exclusion list exists but could not be read";
    case SCAN_GAP_PANEL:
        return "A panel file could not be read";
    case SCAN_GAP_FOLDER:
        return "A folder could not be listed";
    case SCAN_GAP_PATH:
        return "A path is too long to be read";
    case SCAN_GAP_LIST:
        return "A panel file holds more than can be read whole";
    default:
        return "";
    }
}

/* Creates the two sets of the audit, the exclusion set first. */
void CreateAuditSets(void)
{
    g_exclusionSet = SetCreate(CompareNames);
    g_gaugeSet = SetCreate(CompareNames);
}

/* Empties and releases one set; a set that was never created is passed
   over. */
static void DestroySet(StringSet **set)
{
    if (*set == NULL)
        return;
    SetClear(*set, SetFreeItem);
    BlockFree(*set);
    *set = NULL;
}

/* Destroys the two sets of the audit, the exclusion set first. */
void DestroyAuditSets(void)
{
    DestroySet(&g_exclusionSet);
    DestroySet(&g_gaugeSet);
}

/* Removes a final ".gau" from name in place (only the last extension, and
   only when it is exactly ".gau"). Returns name. */
char *StripGaugeExtension(char *name)
{
    char *lastDot = NULL;
    for (char *p = name; *p != '\0'; p++) {
        if (*p == '.')
            lastDot = p;
    }
    if (lastDot != NULL && lstrcmpA(lastDot, ".gau") == 0)
        *lastDot = '\0';
    return name;
}

/* Makes a catalogue record for one entry of the gauges folder and inserts
   it; when the catalogue already holds that gauge name, the first record
   stays. A name too long for the record is left out rather than cut, so that
   no record ever names a file that is not there. */
static void CatalogueGaugeFile(const WIN32_FIND_DATAA *found)
{
    if (lstrlenA(found->cFileName) >= (int)sizeof(((GaugeRecord *)0)->name))
        return;
    GaugeRecord *record = (GaugeRecord *)SetNewItem(sizeof(GaugeRecord));
    if (record == NULL)
        return;
    lstrcpynA(record->name, found->cFileName, sizeof(record->name));
    CharLowerA(record->name);
    StripGaugeExtension(record->name);
    record->useCount = 0;
    if (SetInsert(g_gaugeSet, record) != NULL)
        SetFreeItem(record);
}

/* Fills the catalogue with one record per "*.gau" entry of the simulator's
   gauges folder, directories included. */
static void CatalogueGauges(void)
{
    char pattern[2048];
    if (SimulatorPath(pattern, sizeof(pattern), "gauges\\*.gau") == NULL)
        return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        CatalogueGaugeFile(&found);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

/* Reads the gauge name of row (column 0) of listView into text (size bytes).
   Returns the name as the item holds it (the list view may point at text of
   its own), or null when the row cannot be read. */
const char *GaugeRowName(HWND listView, int row, char *text, int size)
{
    LVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = size;
    text[0] = '\0';
    if (!SendMessageA(listView, LVM_GETITEMA, 0, (LPARAM)&item) || item.pszText == NULL)
        return NULL;
    return item.pszText;
}

/* Walk callback: adds a row (name, use count) at the end of the list view
   given as context, unless the gauge is excluded. */
void AddGaugeRow(void *listView, void *record)
{
    GaugeRecord *gauge = (GaugeRecord *)record;
    HWND list = (HWND)listView;
    int index = (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    if (SetFind(g_exclusionSet, gauge) != NULL)
        return;

    LVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.iSubItem = 0;
    item.pszText = gauge->name;
    item.cchTextMax = lstrlenA(gauge->name);
    SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM)&item);

    char count[32];
    int length = wsprintfA(count, "%d", gauge->useCount);
    item.iSubItem = 1;
    item.pszText = count;
    item.cchTextMax = length;
    SendMessageA(list, LVM_SETITEMA, 0, (LPARAM)&item);
}

/* Rebuilds the catalogue, the exclusion set and the list: every gauge file
   with the number of panel entries that use it, excluded gauges hidden, in
   name order; the status line ends with "Ready". */
void RunAuditScan(HWND listView, HWND statusLine)
{
    /* the list is rebuilt unseen and painted once: a visible list view
       repaints for every row it is given */
    SendMessageA(listView, WM_SETREDRAW, FALSE, 0);
    SendMessageA(listView, LVM_DELETEALLITEMS, 0, 0);
    ResetScanGap();
    if (g_exclusionSet != NULL && g_gaugeSet != NULL) {
        SetClear(g_exclusionSet, SetFreeItem);
        SetClear(g_gaugeSet, SetFreeItem);

        CatalogueGauges();
        LoadExclusionList();

        char folder[2048];
        if (SimulatorPath(folder, sizeof(folder), "aircraft") != NULL)
            ScanAircraftFolder(statusLine, folder);

        SetWalk(g_gaugeSet, SET_INORDER, AddGaugeRow, listView);
    }
    SendMessageA(listView, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listView, NULL, TRUE);
    SetWindowTextA(statusLine, g_scanGap.kind == SCAN_COMPLETE ? "Ready" : SCAN_INCOMPLETE_STATUS);
}
