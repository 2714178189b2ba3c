#include "report/report.h"

#include <string.h>

#include "audit/panel_count.h"
#include "report/variations.h"
#include "res/resource.h"
#include "sim/simulator.h"
#include "support/memory.h"
#include "support/paths.h"
#include "support/profile.h"
#include "support/shell.h"
#include "support/window.h"

HIMAGELIST g_reportImages;
int g_reportPanelCount;
int g_reportAircraftCount;

/* Buffer sizes of the walk. */
enum {
    FOLDER_PATH_SIZE = 2048,    /* folder and search paths of the aircraft walk */
    GAUGE_PATTERN_SIZE = 1024,  /* the gauges folder's search pattern */
    VALUE_SIZE = 80,            /* titles, window titles and gauge values */
    LABEL_SIZE = 64             /* the two count labels */
};

/* Runs the Report modally over owner. Returns its end code: 1 after OK, 2
   after Esc or the close box. */
INT_PTR ShowReport(HWND owner)
{
    return DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_REPORT), owner, ReportDialogProc, 0);
}

/* Makes the name list that the profile reader left in list (REPORT_LIST_SIZE
   bytes, count characters reported) end inside the block with an empty name.
   A list that did not fit comes back cut in the middle of its last name: that
   name is dropped rather than read as a different one. Returns the number of
   characters of the whole names kept. */
DWORD EndNameList(char *list, DWORD count)
{
    if (count > REPORT_LIST_SIZE - 2)
        count = REPORT_LIST_SIZE - 2;
    DWORD start = 0;
    while (start < count && list[start] != '\0') {
        DWORD end = start;
        while (end < count && list[end] != '\0')
            end++;
        if (end >= count)
            break;              /* not ended within what was read: cut */
        start = end + 1;
    }
    list[start] = '\0';
    return start;
}

/* Reads into list (REPORT_LIST_SIZE bytes) the key names of section of the
   profile file that profile holds, in file order. Returns the characters of
   the whole names read, 0 for none. */
static DWORD ReadNameList(const ProfileFile *profile, const char *section, char *list)
{
    return EndNameList(list, ProfileKeyNames(profile, section, list, REPORT_LIST_SIZE));
}

/* Reads the key names of section of the profile file that profile holds into
   a new REPORT_LIST_SIZE block. Returns the block, which the caller frees;
   null when no block can be had or the section has no keys (no file, no
   section, an empty section). */
static char *ReadKeyList(const ProfileFile *profile, const char *section)
{
    char *keys = (char *)BlockAlloc(REPORT_LIST_SIZE);
    if (keys == NULL)
        return NULL;
    if (ReadNameList(profile, section, keys) == 0 || keys[0] == '\0') {
        BlockFree(keys);
        return NULL;
    }
    return keys;
}

/* Reads the value of key in section of the profile file that profile holds
   into value (size bytes), "" when missing. Returns the number of characters
   read. */
static DWORD ReadValue(const ProfileFile *profile, const char *section, const char *key,
                       char *value, DWORD size)
{
    return ProfileValue(profile, section, key, "", value, size);
}

/* The name after name in a list that ReadNameList ended. */
static char *NextName(char *name)
{
    return name + lstrlenA(name) + 1;
}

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
static HTREEITEM InsertReportItem(HWND tree, HTREEITEM parent, char *text, int length,
                                  int image, int selectedImage)
{
    return InsertTreeItem(tree, parent, text, length, image, selectedImage, 0, 0, 0);
}

/* The panel files of the aircraft items, whose windows are inserted only when
   the item is first expanded: one block of NUL-ended paths, each aircraft
   item's parameter the offset of its path plus one (0: no panel file). */
static char *s_panelPaths;
static DWORD s_panelPathsUsed;
static DWORD s_panelPathsSize;
static DWORD s_lastPanelPath;       /* offset of the path kept last */

/* Bytes the block of panel paths first has room for; it doubles from there. */
#define FIRST_PANEL_PATHS_SIZE 16384

/* Keeps path in the block of panel paths (the last one again when it is the
   same, as for variations that share a panel). Returns its item parameter,
   0 when memory is short. */
static LPARAM KeepPanelPath(const char *path)
{
    DWORD length = (DWORD)lstrlenA(path) + 1;
    if (s_panelPathsUsed > 0 && strcmp(s_panelPaths + s_lastPanelPath, path) == 0)
        return (LPARAM)s_lastPanelPath + 1;
    if (s_panelPathsUsed + length > s_panelPathsSize) {
        DWORD size = (s_panelPathsSize == 0 ? FIRST_PANEL_PATHS_SIZE : s_panelPathsSize * 2) + length;
        char *grown = (char *)(s_panelPaths == NULL ? BlockAlloc(size) : BlockResize(s_panelPaths, size));
        if (grown == NULL)
            return 0;
        s_panelPaths = grown;
        s_panelPathsSize = size;
    }
    s_lastPanelPath = s_panelPathsUsed;
    CopyMemory(s_panelPaths + s_lastPanelPath, path, length);
    s_panelPathsUsed += length;
    return (LPARAM)s_lastPanelPath + 1;
}

/* Releases the block of panel paths. */
static void ForgetPanelPaths(void)
{
    BlockFree(s_panelPaths);
    s_panelPaths = NULL;
    s_panelPathsUsed = 0;
    s_panelPathsSize = 0;
    s_lastPanelPath = 0;
}

/* Inserts an aircraft item under parent, with the expand button when its
   panel shows windows; its windows are inserted when it is first expanded,
   from the panel file that panelParameter (see KeepPanelPath) names. */
static HTREEITEM InsertAircraftItem(HWND tree, HTREEITEM parent, char *title, int length,
                                    BOOL hasWindows, LPARAM panelParameter)
{
    return InsertTreeItem(tree, parent, title, length, REPORT_IMAGE_FOLDER_CLOSED,
                          REPORT_IMAGE_FOLDER_OPEN, TVIF_CHILDREN | TVIF_PARAM, hasWindows ? 1 : 0,
                          hasWindows ? panelParameter : 0);
}

/* Makes the tree's image list: the open folder, the closed folder, the gauge,
   the panel window and the missing gauge, at indices 0 to 4. Returns its handle. The image
   list keeps its own copy of each picture, so each loaded icon is destroyed
   once appended; otherwise every opening of the Report would leave four
   icons behind. */
HIMAGELIST CreateReportImages(void)
{
    static const int icons[] = { IDI_FOLDER_OPEN, IDI_FOLDER_CLOSED, IDI_GAUGE, IDI_PANEL_WINDOW,
                                 IDI_GAUGE_MISSING };
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 5, 4);
    for (int i = 0; i < (int)(sizeof(icons) / sizeof(icons[0])); i++) {
        HICON icon = (HICON)LoadImageA(g_instance, MAKEINTRESOURCEA(icons[i]), IMAGE_ICON,
                                       16, 16, LR_LOADTRANSPARENT);
        ImageList_ReplaceIcon(images, -1, icon);
        if (icon != NULL)
            DestroyIcon(icon);
    }
    return images;
}

/* Returns the width in logical units of text in the font selected into dc,
   0 when it cannot be measured. */
int TextWidth(HDC dc, const char *text)
{
    SIZE size;
    if (!GetTextExtentPoint32A(dc, text, lstrlenA(text), &size))
        return 0;
    return size.cx;
}

/* Fills listBox with the simulator's gauge files, lower-cased, and widens its
   horizontal extent to the widest name (plus the scroll bar allowance); the
   extent only grows. Without a device context the names are still listed
   and measure 0. */
void FillFoundGauges(HWND listBox)
{
    HFONT font = (HFONT)SendMessageA(listBox, WM_GETFONT, 0, 0);
    HDC dc = GetDC(listBox);
    char pattern[GAUGE_PATTERN_SIZE];
    HGDIOBJ previous = NULL;
    if (dc != NULL && font != NULL)
        previous = SelectObject(dc, font);
    int allowance = GetSystemMetrics(SM_CYHSCROLL) - 2;
    int extent = 0;

    WIN32_FIND_DATAA found;
    HANDLE search = INVALID_HANDLE_VALUE;
    /* filled unseen and painted once: a visible list repaints per name */
    SendMessageA(listBox, WM_SETREDRAW, FALSE, 0);
    if (SimulatorPath(pattern, sizeof(pattern), "gauges\\*.gau") != NULL)
        search = FindFirstFileA(pattern, &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            CharLowerA(found.cFileName);
            SendMessageA(listBox, LB_ADDSTRING, 0, (LPARAM)found.cFileName);
            int width = TextWidth(dc, found.cFileName) + allowance;
            if (width > extent) {
                SendMessageA(listBox, LB_SETHORIZONTALEXTENT, width, 0);
                extent = width;
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    SendMessageA(listBox, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listBox, NULL, TRUE);

    if (previous != NULL)
        SelectObject(dc, previous);
    if (dc != NULL)
        ReleaseDC(listBox, dc);
}

static int ReportWindowsOf(const ProfileFile *panel, const char *panelPath, HWND tree,
                           HTREEITEM aircraft, int *shown);

/* Where the aircraft walk puts its items, with the panel file it read last:
   variations that follow one another with the same panel read it once. */
struct ReportWalk {
    HWND tree;
    HTREEITEM parent;
    ProfileFile panel;
    char panelPath[REPORT_PANEL_PATH_SIZE];
};

/* Walk visitor: adds the variation's aircraft item under the root and
   counts the windows of the panel it names; the windows themselves are
   inserted when the aircraft is first expanded. */
static void ReportVariation(void *context, const AircraftVariation *variation)
{
    ReportWalk *walk = (ReportWalk *)context;
    g_reportAircraftCount++;
    int shown = 0;
    LPARAM parameter = 0;
    if (variation->panelPath != NULL) {
        /* byte for byte: lstrcmpA calls some different names equal ("ae"
           and the ligature, a soft hyphen and none), which would show one
           panel's windows for another's */
        if (walk->panelPath[0] == '\0' || strcmp(variation->panelPath, walk->panelPath) != 0) {
            ProfileClose(&walk->panel);
            ProfileOpen(&walk->panel, variation->panelPath);
            lstrcpynA(walk->panelPath, variation->panelPath, sizeof(walk->panelPath));
        }
        g_reportPanelCount += ReportWindowsOf(&walk->panel, variation->panelPath, NULL, NULL, &shown);
        if (shown > 0)
            parameter = KeepPanelPath(variation->panelPath);
    }
    InsertAircraftItem(walk->tree, walk->parent, (char *)variation->title, lstrlenA(variation->title),
                       shown > 0 && parameter != 0, parameter);
}

/* Adds under parent an aircraft item for every titled variation of every
   aircraft.cfg in folder and below it, deepest folders first (see
   WalkAircraftVariations), and counts the windows of their panels. */
void ReportAircraftFolder(HWND tree, const char *folder, HTREEITEM parent)
{
    ReportWalk walk;
    ZeroMemory(&walk, sizeof(walk));
    walk.tree = tree;
    walk.parent = parent;
    WalkAircraftVariations(folder, ReportVariation, &walk);
    ProfileClose(&walk.panel);
}

/* Writes into out (REPORT_PANEL_PATH_SIZE bytes) the panel file that the
   panel value selects beside the aircraft.cfg at configPath: its folder,
   then PANEL or PANEL.<value> (at most 15 characters of it), then
   \panel.cfg. Returns out, or null when the folder does not fit the path
   parts or the result does not fit out: a cut path would name another file. */
char *PanelFilePath(const char *configPath, char *out, const char *panel)
{
    PathParts parts;
    SplitPath(configPath, &parts);
    int partsLength = lstrlenA(parts.drive) + lstrlenA(parts.directory) +
                      lstrlenA(parts.fileName) + lstrlenA(parts.extension);
    if (partsLength != lstrlenA(configPath))
        return NULL;
    char panelFolder[32];
    if (panel[0] != '\0')
        wsprintfA(panelFolder, "PANEL.%.15s\\panel.cfg", panel);
    else
        lstrcpynA(panelFolder, "PANEL\\panel.cfg", sizeof(panelFolder));
    if (lstrlenA(parts.drive) + lstrlenA(parts.directory) + lstrlenA(panelFolder) >= REPORT_PANEL_PATH_SIZE)
        return NULL;
    lstrcpynA(out, parts.drive, REPORT_PANEL_PATH_SIZE);
    AppendText(out, REPORT_PANEL_PATH_SIZE, parts.directory);
    AppendText(out, REPORT_PANEL_PATH_SIZE, panelFolder);
    return out;
}

static void ReportGaugesOf(const ProfileFile *panel, const char *panelPath, const char *section,
                           HWND tree, HTREEITEM window);

/* Goes through the windows of the panel file that panel holds: every key of
   "Window Titles", then every virtual cockpit section that it does not list,
   named as the file writes it. With a tree, adds under aircraft an item for
   each titled window and each such virtual cockpit, with its gauges; without
   one (tree null) only counts; panelPath is the panel file's path, whose
   folder is searched for the gauges. Returns the number of panels (every key of
   "Window Titles", titled or not, and every such virtual cockpit) and sets
   *shown to the number of window items that it adds or would add. */
static int ReportWindowsOf(const ProfileFile *panel, const char *panelPath, HWND tree,
                           HTREEITEM aircraft, int *shown)
{
    int panels = 0;
    *shown = 0;
    char *keys = ReadKeyList(panel, WINDOW_TITLES_SECTION);
    char *listEnd = keys + REPORT_LIST_SIZE;
    for (char *key = keys; key != NULL && key < listEnd && key[0] != '\0'; key = NextName(key)) {
        char title[VALUE_SIZE];
        int length = (int)ReadValue(panel, WINDOW_TITLES_SECTION, key, title, sizeof(title));
        if (length > 0) {
            (*shown)++;
            if (tree != NULL) {
                HTREEITEM window = InsertReportItem(tree, aircraft, title, length,
                                                    REPORT_IMAGE_PANEL_WINDOW, REPORT_IMAGE_PANEL_WINDOW);
                ReportGaugesOf(panel, panelPath, key, tree, window);
            }
        }
        panels++;
    }
    char *cockpits = ReadVirtualCockpits(panel, keys, NULL);
    for (char *cockpit = cockpits; cockpit != NULL && cockpit[0] != '\0'; cockpit = NextName(cockpit)) {
        (*shown)++;
        if (tree != NULL) {
            HTREEITEM window = InsertReportItem(tree, aircraft, cockpit, lstrlenA(cockpit),
                                                REPORT_IMAGE_PANEL_WINDOW, REPORT_IMAGE_PANEL_WINDOW);
            ReportGaugesOf(panel, panelPath, cockpit, tree, window);
        }
        panels++;
    }
    BlockFree(cockpits);
    BlockFree(keys);
    return panels;
}

/* Inserts the windows and gauges of an aircraft item that is expanded for
   the first time, from the panel file kept for it; an item whose file now
   shows nothing loses its button. The labels counted the windows already. */
static void FillAircraftItem(HWND tree, HTREEITEM aircraft, LPARAM parameter)
{
    if (parameter == 0 || s_panelPaths == NULL || (DWORD)parameter > s_panelPathsUsed)
        return;
    if (SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)aircraft) != 0)
        return;
    ProfileFile panel;
    const char *panelPath = s_panelPaths + parameter - 1;
    ProfileOpen(&panel, panelPath);
    int shown = 0;
    SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
    ReportWindowsOf(&panel, panelPath, tree, aircraft, &shown);
    SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
    ProfileClose(&panel);
    if (shown == 0) {
        TVITEMA item;
        ZeroMemory(&item, sizeof(item));
        item.mask = TVIF_CHILDREN | TVIF_HANDLE;
        item.hItem = aircraft;
        item.cChildren = 0;
        SendMessageA(tree, TVM_SETITEMA, 0, (LPARAM)&item);
    }
    InvalidateRect(tree, NULL, TRUE);
}

/* Copies into text (VALUE_SIZE bytes) what a gauge entry's value shows: its
   first comma-separated field, leading commas skipped, or the whole value
   when it holds nothing but commas. Returns the copied length. */
static int GaugeItemText(const char *value, int valueLength, char *text)
{
    const char *start = value;
    while (*start == ',')
        start++;
    if (*start == '\0') {
        lstrcpynA(text, value, VALUE_SIZE);
        return valueLength;
    }
    const char *end = start;
    while (*end != '\0' && *end != ',')
        end++;
    int length = (int)(end - start);
    lstrcpynA(text, start, length + 1);
    return length;
}

/* TRUE when folder holds name (a gauge name, which may name a sub-folder
   with either separator) with extension as a file, or, for an empty
   extension, as a folder. */
static BOOL FolderHasGauge(const char *folder, const char *name, const char *extension)
{
    char path[FOLDER_PATH_SIZE];
    char file[VALUE_SIZE + 8];
    lstrcpynA(file, name, VALUE_SIZE);
    AppendText(file, sizeof(file), extension);
    if (PathInFolder(path, sizeof(path), folder, file) == NULL)
        return FALSE;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    BOOL isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return extension[0] == '\0' ? isFolder : !isFolder;
}

/* TRUE when the gauge that an entry's value names can be found where the
   simulator looks for it: first in the panel file's own folder, then in the
   gauges folder, in each as name.gau, name.cab, name.dll or a folder name
   (the counted name: first field, cut at "!", lower-cased). */
static BOOL GaugeIsFound(const char *panelPath, const char *value)
{
    static const char *const kinds[] = { ".gau", ".cab", ".dll", "" };
    char name[VALUE_SIZE];
    lstrcpynA(name, value, sizeof(name));
    CharLowerA(name);
    const char *gaugeName = FirstRun(FirstRun(name, ','), '!');
    char folders[2][FOLDER_PATH_SIZE];
    lstrcpynA(folders[0], panelPath, sizeof(folders[0]));
    ParentDirectory(folders[0]);
    if (SimulatorPath(folders[1], sizeof(folders[1]), "gauges") == NULL)
        folders[1][0] = '\0';
    for (int f = 0; f < 2; f++) {
        for (int k = 0; folders[f][0] != '\0' && k < (int)(sizeof(kinds) / sizeof(kinds[0])); k++) {
            if (FolderHasGauge(folders[f], gaugeName, kinds[k]))
                return TRUE;
        }
    }
    return FALSE;
}

/* Adds under window an item for every gauge entry of section in the panel
   file that panel holds: every key whose lower-cased name contains "gauge"
   and whose value is not empty. A gauge whose file cannot be found (see
   GaugeIsFound) shows the missing-gauge picture. */
static void ReportGaugesOf(const ProfileFile *panel, const char *panelPath, const char *section,
                           HWND tree, HTREEITEM window)
{
    char *keys = ReadKeyList(panel, section);
    if (keys == NULL)
        return;
    char *listEnd = keys + REPORT_LIST_SIZE;
    for (char *key = keys; key < listEnd && key[0] != '\0'; key = NextName(key)) {
        CharLowerA(key);
        if (strstr(key, "gauge") == NULL)
            continue;
        char value[VALUE_SIZE];
        int valueLength = (int)ReadValue(panel, section, key, value, sizeof(value));
        if (valueLength <= 0)
            continue;
        char text[VALUE_SIZE];
        int length = GaugeItemText(value, valueLength, text);
        int image = GaugeIsFound(panelPath, value) ? REPORT_IMAGE_GAUGE : REPORT_IMAGE_GAUGE_MISSING;
        InsertReportItem(tree, window, text, length, image, image);
    }
    BlockFree(keys);
}

/* Writes "%d panels, %d aircrafts" and "%d gauges" into the two labels. */
static void SetReportLabels(HWND window)
{
    char label[LABEL_SIZE];
    wsprintfA(label, "%d panels, %d aircrafts", g_reportPanelCount, g_reportAircraftCount);
    SetDlgItemTextA(window, IDC_PANELS_LABEL, label);
    int gauges = (int)SendDlgItemMessageA(window, IDC_FOUND_GAUGES, LB_GETCOUNT, 0, 0);
    wsprintfA(label, "%d gauges", gauges);
    SetDlgItemTextA(window, IDC_GAUGES_LABEL, label);
}

/* Builds the Report: images, centring, the gauge files, the tree of
   aircraft under "Planes" (expanded; each aircraft's windows follow when it
   is first expanded) and the labels, which count every window at once.
   Returns FALSE: no default focus. */
static INT_PTR OnReportInit(HWND window)
{
    g_reportImages = CreateReportImages();
    CenterWindow(window);
    FillFoundGauges(GetDlgItem(window, IDC_FOUND_GAUGES));

    char aircraftFolder[FOLDER_PATH_SIZE];
    const char *folder = SimulatorPath(aircraftFolder, sizeof(aircraftFolder), "aircraft");
    HWND tree = GetDlgItem(window, IDC_REPORT_TREE);
    SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, (LPARAM)g_reportImages);

    g_reportPanelCount = 0;
    g_reportAircraftCount = 0;
    ForgetPanelPaths();
    /* filled unseen and painted once: a visible tree repaints per item */
    SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
    char rootText[] = "Planes";
    HTREEITEM root = InsertReportItem(tree, NULL, rootText, lstrlenA(rootText),
                                      REPORT_IMAGE_FOLDER_CLOSED, REPORT_IMAGE_FOLDER_OPEN);
    if (folder != NULL)
        ReportAircraftFolder(tree, folder, root);
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)root);
    SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, NULL, TRUE);

    SetReportLabels(window);
    return FALSE;
}

/* OK ends the Report with 1, Esc and the close box with 2; the image list
   goes with it. Other commands are not handled. */
static INT_PTR OnReportCommand(HWND window, WPARAM wParam)
{
    int id = LOWORD(wParam);
    if (id != IDOK && id != IDCANCEL)
        return FALSE;
    ImageList_Destroy(g_reportImages);
    g_reportImages = NULL;
    ForgetPanelPaths();
    EndDialog(window, id == IDOK ? 1 : 2);
    return TRUE;
}

/* An aircraft item expanded for the first time gets its windows. Returns
   FALSE, so that the expansion goes on. The notice's layout is the same in
   its ANSI and Unicode forms for what is read here. */
static INT_PTR OnReportNotify(HWND window, const NMHDR *header)
{
    if (header->idFrom != IDC_REPORT_TREE ||
        (header->code != TVN_ITEMEXPANDINGA && header->code != TVN_ITEMEXPANDINGW))
        return FALSE;
    const NMTREEVIEWA *notice = (const NMTREEVIEWA *)header;
    if (notice->action & TVE_EXPAND)
        FillAircraftItem(GetDlgItem(window, IDC_REPORT_TREE), notice->itemNew.hItem, notice->itemNew.lParam);
    return FALSE;
}

/* The Report's dialog procedure; every help request in it asks for the
   Report's topic. */
INT_PTR CALLBACK ReportDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnReportInit(window);
    case WM_COMMAND:
        return OnReportCommand(window, wParam);
    case WM_NOTIFY:
        return OnReportNotify(window, (const NMHDR *)lParam);
    case WM_HELP:
        ShowHelpContext(window, HELP_REPORT);
        return TRUE;
    default:
        return FALSE;
    }
}
