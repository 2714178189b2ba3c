#include <windows.h>
#include <commctrl.h>

#include "audit/catalogue.h"
#include "sim/simulator.h"
#include "support/memory.h"
#include "support/paths.h"

/* The catalogue of gauge files and the names the user excluded; both live
   as long as the main window. */
StringSet *g_gaugeSet;
StringSet *g_exclusionSet;
ScanGap g_scanGap;

/* Creates the two sets of the audit, the exclusion set first. */
void CreateAuditSets(void)
{
    g_exclusionSet = SetCreate(CompareNames);
    g_gaugeSet = SetCreate(CompareNames);
}

/* Destroys the two sets of the audit, the exclusion set first. */
void DestroyAuditSets(void)
{
    SetDestroy(g_exclusionSet, SetFreeItem);
    g_exclusionSet = NULL;
    SetDestroy(g_gaugeSet, SetFreeItem);
    g_gaugeSet = NULL;
}

/* Puts a new catalogue and exclusion set (a scan's, counted apart) in the
   place of the audit's sets, which are destroyed; the audit owns the new
   ones from now on. */
void ReplaceAuditSets(StringSet *catalogue, StringSet *exclusions)
{
    DestroyAuditSets();
    g_exclusionSet = exclusions;
    g_gaugeSet = catalogue;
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
static void CatalogueGaugeFile(StringSet *catalogue, const WIN32_FIND_DATAA *found)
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
    if (SetInsert(catalogue, record) != NULL)
        SetFreeItem(record);
}

/* Fills catalogue with one record per "*.gau" entry of the simulator's
   gauges folder, directories included, each with a use count of 0. */
void CatalogueGauges(StringSet *catalogue)
{
    char pattern[2048];
    if (SimulatorPath(pattern, sizeof(pattern), "gauges\\*.gau") == NULL)
        return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        CatalogueGaugeFile(catalogue, &found);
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
