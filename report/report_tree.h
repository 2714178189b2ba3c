/* What the Report's tree shows, read from the simulator's folders: an item
   per aircraft variation under the root, and, when an aircraft item is
   first expanded, its panel's windows and their gauges, a gauge that is
   nowhere the simulator looks marked as missing. */
#ifndef VELMORA_REPORT_TREE_H
#define VELMORA_REPORT_TREE_H

#include <windows.h>
#include <commctrl.h>

#include "sim/containers.h"
#include "support/work_progress.h"

/* Image indices of the Report's image list. */
enum {
    REPORT_IMAGE_FOLDER_OPEN = 0,
    REPORT_IMAGE_FOLDER_CLOSED = 1,
    REPORT_IMAGE_GAUGE = 2,
    REPORT_IMAGE_PANEL_WINDOW = 3,
    REPORT_IMAGE_GAUGE_MISSING = 4  /* a gauge whose file cannot be found */
};

/* One opening's tree and what its aircraft items need when they are
   expanded: the panel file of each, kept in one block of NUL-ended paths
   (an item's parameter is the offset of its path plus one, 0 for none),
   and where their gauges are looked for. The reading keeps the aircraft
   items in a block of their own, in the walk's order, so that it needs no
   window: the tree gets them after. */
struct ReportTree {
    HWND tree;
    SimulatorContainers containers; /* the aircraft containers and the
                                       add-on packages' gauges folders, read
                                       once for this opening */
    char gaugesFolder[2048];        /* "" when there is none */
    char *panelPaths;
    DWORD panelPathsUsed;
    DWORD panelPathsSize;
    DWORD lastPanelPath;            /* offset of the path kept last */
    char *aircraftItems;            /* ReportAircraft records, each followed
                                       by its title and the title's NUL */
    DWORD aircraftItemsUsed;
    DWORD aircraftItemsSize;
    DWORD aircraftItemsInserted;    /* offset of the next item for the tree */
    int panelCount;                 /* windows of the panels of all variations */
    int aircraftCount;              /* variations */
};

void ReadReportTree(ReportTree *report, WorkProgress *progress);
BOOL InsertNextReportAircraft(ReportTree *report, HTREEITEM root);
void InsertReportAircraft(ReportTree *report, HWND tree, HTREEITEM root);
void FillReportTree(ReportTree *report, HWND tree, HTREEITEM root);
void ExpandAircraftItem(ReportTree *report, HTREEITEM aircraft, LPARAM parameter);
void ForgetReportTree(ReportTree *report);
HTREEITEM InsertReportItem(HWND tree, HTREEITEM parent, char *text, int length, int image, int selectedImage);

#endif
