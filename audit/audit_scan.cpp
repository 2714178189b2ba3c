#include "audit/audit_scan.h"

#include <commctrl.h>

#include "audit/catalogue.h"
#include "audit/exclusion.h"
#include "audit/panel_count.h"
#include "res/resource.h"
#include "sim/containers.h"
#include "support/ui_text.h"

/* Counts the chosen simulator afresh into the two empty sets: one record
   per gauge file with the number of panel entries that use it in the
   panel files of all its aircraft containers (read once for this count),
   and the names of the exclusion list; what could not be read is noted in
   gap, which starts complete. The status line shows the walk's progress. */
void CountSimulator(HWND statusLine, StringSet *catalogue, StringSet *exclusions, ScanGap *gap)
{
    ResetGap(gap);
    CatalogueGauges(catalogue);
    LoadExclusionList(exclusions, gap);
    SimulatorContainers containers;
    ReadSimulatorContainers(&containers, gap);
    CountContainers(statusLine, &containers, catalogue, gap);
    FreeContainers(&containers);
}

/* Rebuilds the catalogue, the exclusion set and the list: every gauge file
   with the number of panel entries that use it, excluded gauges hidden, in
   name order; the status line ends with "Ready", or says that the scan
   could not read everything. */
void RunAuditScan(HWND listView, HWND statusLine)
{
    /* the list is rebuilt unseen and painted once: a visible list view
       repaints for every row it is given */
    SendMessageA(listView, WM_SETREDRAW, FALSE, 0);
    SendMessageA(listView, LVM_DELETEALLITEMS, 0, 0);
    ResetGap(&g_scanGap);
    if (g_exclusionSet != NULL && g_gaugeSet != NULL) {
        SetClear(g_exclusionSet, SetFreeItem);
        SetClear(g_gaugeSet, SetFreeItem);
        CountSimulator(statusLine, g_gaugeSet, g_exclusionSet, &g_scanGap);
        SetWalk(g_gaugeSet, SET_INORDER, AddGaugeRow, listView);
    }
    SendMessageA(listView, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listView, NULL, TRUE);
    char status[UI_TEXT_SIZE];
    LoadUiText(g_scanGap.kind == SCAN_COMPLETE ? IDS_READY : IDS_SCAN_INCOMPLETE, status, sizeof(status));
    SetWindowTextA(statusLine, status);
}
