#include "report/report_tree.h"

#include <string.h>

#include "panel/aircraft_walk.h"
#include "panel/panel_file.h"
#include "sim/simulator.h"
#include "support/memory.h"

/* Bytes the block of panel paths first has room for; it doubles from there. */
#define FIRST_PANEL_PATHS_SIZE 16384

/* Inserts an item with text (length characters), the two images and, with
   TVIF_CHILDREN or TVIF_PARAM in extraMask, its button and parameter, as the
   last child of parent (null: top level). Returns the new item. */
static HTREEITEM InsertTreeItem(HWND tree, HTREEITEM parent, char *text, int length, int image,
                                int selectedImage, UINT extraMask, int children, LPARAM parameter)
{
    TVINSERTSTRUCTA insert;
    ZeroMemory(&insert, sizeof(insert));
    insert.hParent = parent;
    insert.hInsertAfter = NULL;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | extraMask;
    insert.item.pszText = text;
    insert.item.cchTextMax = length;
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.cChildren = children;
    insert.item.lParam = parameter;
    return (HTREEITEM)SendMessageA(tree, TVM_INSERTITEMA, 0, (LPARAM)&insert);
}

/* Inserts an item with text (length characters) and the two images as the
   last child of parent (null: top level). Returns the new item. */
HTREEITEM InsertReportItem(HWND tree, HTREEITEM parent, char *text, int length, int image, int selectedImage)
{
    return InsertTreeItem(tree, parent, text, length, image, selectedImage, 0, 0, 0);
}

/* Keeps path in the block of panel paths (the last one again when it is the
   same, as for variations that share a panel). Returns its item parameter,
   0 when memory is short. */
static LPARAM KeepPanelPath(ReportTree *report, const char *path)
{
    DWORD length = (DWORD)lstrlenA(path) + 1;
    if (report->panelPathsUsed > 0 && strcmp(report->panelPaths + report->lastPanelPath, path) == 0)
        return (LPARAM)report->lastPanelPath + 1;
    if (report->panelPathsUsed + length > report->panelPathsSize) {
        DWORD size = (report->panelPathsSize == 0 ? FIRST_PANEL_PATHS_SIZE : report->panelPathsSize * 2) + length;
        char *grown = (char *)(report->panelPaths == NULL ? BlockAlloc(size) : BlockResize(report->panelPaths, size));
        if (grown == NULL)
            return 0;
        report->panelPaths = grown;
        report->panelPathsSize = size;
    }
    report->lastPanelPath = report->panelPathsUsed;
    CopyMemory(report->panelPaths + report->lastPanelPath, path, length);
    report->panelPathsUsed += length;
    return (LPARAM)report->lastPanelPath + 1;
}

/* Releases the blocks of panel paths and of aircraft items, and the
   containers; the report keeps no tree state after. */
void ForgetReportTree(ReportTree *report)
{
    FreeContainers(&report->containers);
    BlockFree(report->panelPaths);
    report->panelPaths = NULL;
    report->panelPathsUsed = 0;
    report->panelPathsSize = 0;
    report->lastPanelPath = 0;
    BlockFree(report->aircraftItems);
    report->aircraftItems = NULL;
    report->aircraftItemsUsed = 0;
    report->aircraftItemsSize = 0;
    report->aircraftItemsInserted = 0;
}

/* One aircraft item as the reading keeps it; its title follows it. */
struct ReportAircraft {
    LPARAM parameter;               /* the panel path kept for the expansion */
    int button;                     /* it has windows to show */
    int titleSize;                  /* the title's bytes with its NUL */
};

/* The record size of an aircraft item with a title of titleSize bytes,
   rounded so that the next record is aligned. */
static DWORD AircraftItemSize(int titleSize)
{
    return (DWORD)((sizeof(ReportAircraft) + titleSize + 7) & ~7u);
}

/* Keeps an aircraft item with its title, button and parameter at the end
   of the report's block of items. An item that finds no memory is left
   out, as a tree item that cannot be inserted is. */
static void KeepAircraftItem(ReportTree *report, const char *title, int button, LPARAM parameter)
{
    int titleSize = lstrlenA(title) + 1;
    DWORD size = AircraftItemSize(titleSize);
    if (report->aircraftItemsUsed + size > report->aircraftItemsSize) {
        DWORD grown = (report->aircraftItemsSize == 0 ? FIRST_PANEL_PATHS_SIZE : report->aircraftItemsSize * 2) + size;
        char *block = (char *)(report->aircraftItems == NULL ? BlockAlloc(grown)
                                                             : BlockResize(report->aircraftItems, grown));
        if (block == NULL)
            return;
        report->aircraftItems = block;
        report->aircraftItemsSize = grown;
    }
    ReportAircraft *item = (ReportAircraft *)(report->aircraftItems + report->aircraftItemsUsed);
    item->parameter = parameter;
    item->button = button;
    item->titleSize = titleSize;
    CopyMemory(item + 1, title, titleSize);
    report->aircraftItemsUsed += size;
}

/* Opens the panel file that an aircraft of container shows from the panel
   file at path: that file, or the one it borrows ([fltsim] alias=, relative
   to the container), followed once; the path of the file opened is written
   into shown (MAX_PATH bytes). Returns TRUE when that file could be read and
   borrows nothing itself (an alias to an alias shows no windows). */
static BOOL OpenShownPanel(const char *container, const char *path, PanelFile *panel, char *shown)
{
    lstrcpynA(shown, path, MAX_PATH);
    if (!OpenPanelFile(panel, path, NULL))
        return FALSE;
    char borrowed[MAX_PATH];
    if (BorrowedPanelPath(panel, container, borrowed, sizeof(borrowed)) == NULL)
        return TRUE;
    ClosePanelFile(panel);
    lstrcpynA(shown, borrowed, MAX_PATH);
    if (!OpenPanelFile(panel, borrowed, NULL))
        return FALSE;
    return BorrowedPanelPath(panel, container, borrowed, sizeof(borrowed)) == NULL;
}

/* Whether a window gets an item: a listed window with a title, or a virtual
   cockpit that "Window Titles" does not list; and the text of that item. */
static const char *WindowItemText(const PanelWindow *window)
{
    if (window->virtualCockpit)
        return window->section;
    return window->title[0] != '\0' ? window->title : NULL;
}

/* Window visitor that counts the windows that get an item. */
static void CountShownWindow(void *context, const PanelFile *, const PanelWindow *window)
{
    if (WindowItemText(window) != NULL)
        (*(int *)context)++;
}

/* What the Report's walk keeps of the variation before: variations that
   follow one another with the same panel read it once. */
struct ReportWalk {
    ReportTree *report;
    const char *container;          /* the aircraft container being walked */
    char panelPath[MAX_PATH];       /* the variation's panel file, "" for none yet */
    int windows;                    /* its windows, all of them */
    int shown;                      /* those that get an item */
    LPARAM parameter;               /* the panel shown, kept for the expansion */
};

/* Reads what the panel file at path shows into walk: the number of its
   windows, of those that get an item, and the kept path of the panel file
   that shows them. */
static void ReadShownPanel(ReportWalk *walk, const char *path)
{
    PanelFile panel;
    char shownPath[MAX_PATH];
    walk->windows = 0;
    walk->shown = 0;
    walk->parameter = 0;
    if (OpenShownPanel(walk->container, path, &panel, shownPath)) {
        walk->windows = VisitPanelWindows(&panel, CountShownWindow, &walk->shown);
        if (walk->shown > 0)
            walk->parameter = KeepPanelPath(walk->report, shownPath);
    }
    ClosePanelFile(&panel);
}

/* Variation visitor: keeps the variation's aircraft item for the root and
   counts the windows of the panel it shows; the windows themselves are
   inserted when the aircraft is first expanded. An aircraft with no window
   to show has no button. */
static void ReportVariation(void *context, const AircraftVariation *variation)
{
    ReportWalk *walk = (ReportWalk *)context;
    ReportTree *report = walk->report;
    report->aircraftCount++;
    BOOL hasPanel = variation->panelPath != NULL;
    if (hasPanel) {
        /* byte for byte: lstrcmpA calls some different names equal ("ae"
           and the ligature, a soft hyphen and none), which would show one
           panel's windows for another's */
        if (walk->panelPath[0] == '\0' || strcmp(variation->panelPath, walk->panelPath) != 0) {
            lstrcpynA(walk->panelPath, variation->panelPath, sizeof(walk->panelPath));
            ReadShownPanel(walk, variation->panelPath);
        }
        report->panelCount += walk->windows;
    }
    BOOL button = hasPanel && walk->shown > 0 && walk->parameter != 0;
    KeepAircraftItem(report, variation->title, button ? 1 : 0, button ? walk->parameter : 0);
}

/* Reads what the tree of report shows at first, touching no window (it may
   run on a worker): an aircraft item for every titled variation of every
   aircraft.cfg of the simulator's aircraft containers, container by
   container in their order, deepest folders first in each, with the count
   of the windows of their panels. The containers are read once here, for
   the whole opening. progress (null: nobody) is told of the walk's folders,
   and a stop that it asks for ends the reading early. */
void ReadReportTree(ReportTree *report, WorkProgress *progress)
{
    report->panelCount = 0;
    report->aircraftCount = 0;
    ForgetReportTree(report);
    if (SimulatorPath(report->gaugesFolder, sizeof(report->gaugesFolder), "gauges") == NULL)
        report->gaugesFolder[0] = '\0';
    ReadSimulatorContainers(&report->containers, NULL);
    ReportWalk walk;
    ZeroMemory(&walk, sizeof(walk));
    walk.report = report;
    for (walk.container = FirstContainer(&report->containers);
         walk.container != NULL && !ProgressStopAsked(progress);
         walk.container = NextContainer(&report->containers, walk.container))
        WalkAircraftVariationsWith(walk.container, NULL, progress, ReportVariation, &walk);
}

/* Inserts the next aircraft item that the reading kept, in their order,
   under root of the report's tree. Returns FALSE when none is left. */
BOOL InsertNextReportAircraft(ReportTree *report, HTREEITEM root)
{
    if (report->aircraftItemsInserted >= report->aircraftItemsUsed)
        return FALSE;
    ReportAircraft *item = (ReportAircraft *)(report->aircraftItems + report->aircraftItemsInserted);
    InsertTreeItem(report->tree, root, (char *)(item + 1), item->titleSize - 1, REPORT_IMAGE_FOLDER_CLOSED,
                   REPORT_IMAGE_FOLDER_OPEN, TVIF_CHILDREN | TVIF_PARAM, item->button, item->parameter);
    report->aircraftItemsInserted += AircraftItemSize(item->titleSize);
    return TRUE;
}

/* Inserts every aircraft item that the reading kept under root of tree, in
   their order; the tree becomes the report's, for the expansions. */
void InsertReportAircraft(ReportTree *report, HWND tree, HTREEITEM root)
{
    report->tree = tree;
    report->aircraftItemsInserted = 0;
    while (InsertNextReportAircraft(report, root))
        ;
}

/* Fills the tree of report under root here and now: the reading, then its
   items (see ReadReportTree). */
void FillReportTree(ReportTree *report, HWND tree, HTREEITEM root)
{
    ReadReportTree(report, NULL);
    InsertReportAircraft(report, tree, root);
}

/* Where the gauges of one window go. */
struct GaugeItems {
    const ReportTree *report;
    HTREEITEM window;
};

/* Entry visitor: adds a gauge item with the first field of the entry as
   the file writes it; a gauge whose file cannot be found where the
   simulator looks (see GaugeIsFoundIn: the panel folder, the gauges folder,
   the add-on packages' gauges folders) shows the missing-gauge picture. */
static void AddGaugeItem(void *context, const PanelEntry *entry)
{
    const GaugeItems *items = (const GaugeItems *)context;
    char text[PANEL_VALUE_SIZE];
    lstrcpynA(text, entry->value, sizeof(text));
    char *field = FirstRun(text, ',');
    const ReportTree *report = items->report;
    int image = GaugeIsFoundIn(entry->panelPath, report->gaugesFolder, &report->containers.gaugeFolders,
                               entry->gaugeName)
                    ? REPORT_IMAGE_GAUGE : REPORT_IMAGE_GAUGE_MISSING;
    InsertReportItem(items->report->tree, items->window, field, lstrlenA(field), image, image);
}

/* Where the windows of one aircraft go. */
struct WindowItems {
    const ReportTree *report;
    HTREEITEM aircraft;
    int shown;
};

/* Window visitor: adds an item for a window that gets one, with its
   gauges below it. */
static void AddWindowItem(void *context, const PanelFile *panel, const PanelWindow *window)
{
    WindowItems *items = (WindowItems *)context;
    const char *text = WindowItemText(window);
    if (text == NULL)
        return;
    items->shown++;
    GaugeItems gauges;
    gauges.report = items->report;
    gauges.window = InsertReportItem(items->report->tree, items->aircraft, (char *)text, lstrlenA(text),
                                     REPORT_IMAGE_PANEL_WINDOW, REPORT_IMAGE_PANEL_WINDOW);
    VisitWindowEntries(panel, window, AddGaugeItem, &gauges);
}

/* Inserts the windows and gauges of an aircraft item that is expanded for
   the first time, from the panel file kept for it (parameter); an item
   whose file now shows nothing loses its button. The labels counted the
   windows already. */
void ExpandAircraftItem(ReportTree *report, HTREEITEM aircraft, LPARAM parameter)
{
    if (parameter == 0 || report->panelPaths == NULL || (DWORD)parameter > report->panelPathsUsed)
        return;
    if (SendMessageA(report->tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)aircraft) != 0)
        return;
    WindowItems items;
    items.report = report;
    items.aircraft = aircraft;
    items.shown = 0;
    PanelFile panel;
    SendMessageA(report->tree, WM_SETREDRAW, FALSE, 0);
    if (OpenPanelFile(&panel, report->panelPaths + parameter - 1, NULL))
        VisitPanelWindows(&panel, AddWindowItem, &items);
    ClosePanelFile(&panel);
    SendMessageA(report->tree, WM_SETREDRAW, TRUE, 0);
    if (items.shown == 0) {
        TVITEMA item;
        ZeroMemory(&item, sizeof(item));
        item.mask = TVIF_CHILDREN | TVIF_HANDLE;
        item.hItem = aircraft;
        item.cChildren = 0;
        SendMessageA(report->tree, TVM_SETITEMA, 0, (LPARAM)&item);
    }
    InvalidateRect(report->tree, NULL, TRUE);
}
