/* window-driver: drives the windows of a running Velmora from another
   process, for tools/demo and tools/screenshots. Run under Wine in the same
   prefix and on the same desktop as the program:
     window-driver wait CAPTION      waits (up to 30 s) for a visible top-level
                                     window of exactly that caption (and as
                                     long again for its lists to be filled,
                                     as every command but gone does) and prints
                                     its rectangle as "x y width height"; a
                                     CAPTION that ends in "*" (for every
                                     command) stands for any caption that
                                     begins with what is before it
     window-driver click CAPTION ID  clicks the button ID of that window
     window-driver close CAPTION     closes that window as its close box does
     window-driver expand CAPTION ID expands the first item of each level of
                                     the tree view ID, down to the third level
     window-driver dblclick CAPTION ID TEXT
                                     double-clicks the row of the list view ID
                                     whose first column reads TEXT
     window-driver treemenu CAPTION ID TEXT N
                                     selects the item under the root of the
                                     tree view ID whose text reads TEXT, opens
                                     its context menu as Shift+F10 does and
                                     chooses its item N (from 0)
     window-driver gone CAPTION      waits (up to 30 s) until no such window is left
   Exits 0 on success, 1 when the window did not appear (or go), 2 on bad use. */
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct { const char *caption; HWND found; } WindowSearch;

/* TRUE when text is caption, or begins with what is before the "*" that
   ends caption. */
static BOOL CaptionMatches(const char *text, const char *caption)
{
    size_t length = strlen(caption);
    if (length > 0 && caption[length - 1] == '*')
        return strncmp(text, caption, length - 1) == 0;
    return strcmp(text, caption) == 0;
}

/* EnumWindows callback: stops at the first visible window of the caption. */
static BOOL CALLBACK MatchCaption(HWND window, LPARAM data)
{
    WindowSearch *search = (WindowSearch *)data;
    char text[256];
    if (!IsWindowVisible(window))
        return TRUE;
    GetWindowTextA(window, text, sizeof(text));
    if (!CaptionMatches(text, search->caption))
        return TRUE;
    search->found = window;
    return FALSE;
}

/* The visible top-level window of exactly this caption, or NULL. */
static HWND FindCaption(const char *caption)
{
    WindowSearch search = { caption, NULL };
    EnumWindows(MatchCaption, (LPARAM)&search);
    return search.found;
}

/* Waits for the window (present = 1) or for its end (present = 0). */
static HWND WaitCaption(const char *caption, int present)
{
    for (int tries = 0; tries < 300; tries++) {
        HWND window = FindCaption(caption);
        if ((window != NULL) == (present != 0))
            return present ? window : (HWND)1;
        Sleep(100);
    }
    return NULL;
}

/* Whether a list view or tree view of window is still disabled: a window
   that reads the simulator's folders as it opens keeps its list so until
   the list is filled. */
static int StillReading(HWND window)
{
    for (HWND child = GetWindow(window, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = "";
        GetClassNameA(child, className, sizeof(className));
        if ((lstrcmpA(className, WC_LISTVIEWA) == 0 || lstrcmpA(className, WC_TREEVIEWA) == 0) &&
            !IsWindowEnabled(child))
            return 1;
    }
    return 0;
}

/* Waits (up to 30 s) until window's lists are filled. */
static void WaitUntilFilled(HWND window)
{
    for (int tries = 0; tries < 300 && StillReading(window); tries++)
        Sleep(100);
}

/* Size of the block in the other process: a record, then a text. */
enum { REMOTE_SIZE = 1024, REMOTE_TEXT = 512 };

/* Sends message to list with the record at the block's start, copied there
   first (size bytes) and read back after. */
static LRESULT SendWithRecord(HWND list, HANDLE process, char *remote, UINT message, WPARAM wParam,
                              void *record, SIZE_T size)
{
    WriteProcessMemory(process, remote, record, size, NULL);
    LRESULT result = SendMessageA(list, message, wParam, (LPARAM)remote);
    ReadProcessMemory(process, remote, record, size, NULL);
    return result;
}

/* The first row of list whose first column reads text, -1 for none. */
static int FindRow(HWND list, HANDLE process, char *remote, const char *text)
{
    int count = (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    for (int row = 0; row < count; row++) {
        LVITEMA item;
        ZeroMemory(&item, sizeof(item));
        item.pszText = remote + REMOTE_TEXT;
        item.cchTextMax = REMOTE_SIZE - REMOTE_TEXT;
        char name[REMOTE_SIZE - REMOTE_TEXT] = "";
        SendWithRecord(list, process, remote, LVM_GETITEMTEXTA, row, &item, sizeof(item));
        ReadProcessMemory(process, remote + REMOTE_TEXT, name, sizeof(name), NULL);
        name[sizeof(name) - 1] = '\0';
        if (lstrcmpA(name, text) == 0)
            return row;
    }
    return -1;
}

/* Selects the row of list whose first column reads text and posts a
   double-click at the middle of its label, as the mouse gives it. The list
   lives in another process, so its records go through a block there.
   Returns 0, or 1 when there is no such row. */
static int DoubleClickRow(HWND list, const char *text)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == NULL)
        return 1;
    char *remote = (char *)VirtualAllocEx(process, NULL, REMOTE_SIZE, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    int row = remote != NULL ? FindRow(list, process, remote, text) : -1;
    RECT rect = { LVIR_LABEL, 0, 0, 0 };
    if (row >= 0 && SendWithRecord(list, process, remote, LVM_GETITEMRECT, row, &rect, sizeof(rect))) {
        LVITEMA state;
        ZeroMemory(&state, sizeof(state));
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendWithRecord(list, process, remote, LVM_SETITEMSTATE, row, &state, sizeof(state));
        PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON,
                     MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    } else {
        row = -1;
    }
    if (remote != NULL)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return row >= 0 ? 0 : 1;
}

/* The item under the root of tree whose text reads text, or NULL. */
static HTREEITEM FindTreeItem(HWND tree, HANDLE process, char *remote, const char *text)
{
    HTREEITEM root = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    HTREEITEM item = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)root);
    for (; item != NULL; item = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)item)) {
        TVITEMA data;
        ZeroMemory(&data, sizeof(data));
        data.mask = TVIF_TEXT | TVIF_HANDLE;
        data.hItem = item;
        data.pszText = remote + REMOTE_TEXT;
        data.cchTextMax = REMOTE_SIZE - REMOTE_TEXT;
        char name[REMOTE_SIZE - REMOTE_TEXT] = "";
        SendWithRecord(tree, process, remote, TVM_GETITEMA, 0, &data, sizeof(data));
        ReadProcessMemory(process, remote + REMOTE_TEXT, name, sizeof(name), NULL);
        name[sizeof(name) - 1] = '\0';
        if (lstrcmpA(name, text) == 0)
            return item;
    }
    return NULL;
}

/* TRUE when a popup menu of processId shows. */
static BOOL MenuShows(DWORD processId)
{
    for (HWND menu = FindWindowA("#32768", NULL); menu != NULL; menu = FindWindowExA(NULL, menu, "#32768", NULL)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(menu, &owner);
        if (owner == processId && IsWindowVisible(menu))
            return TRUE;
    }
    return FALSE;
}

/* Selects the item of tree (in window) whose text reads text, asks window
   for its context menu as Shift+F10 does and chooses item choice of it with
   the arrow keys and Enter. Returns 0, or 1 when there is no such item or
   no menu showed. */
static int ChooseTreeMenuItem(HWND window, HWND tree, const char *text, int choice)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(tree, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == NULL)
        return 1;
    char *remote = (char *)VirtualAllocEx(process, NULL, REMOTE_SIZE, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    HTREEITEM item = remote != NULL ? FindTreeItem(tree, process, remote, text) : NULL;
    if (remote != NULL)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    if (item == NULL)
        return 1;
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
    PostMessageA(window, WM_CONTEXTMENU, (WPARAM)tree, (LPARAM)-1);
    int tries = 0;
    while (!MenuShows(processId) && ++tries < 300)
        Sleep(100);
    if (tries >= 300)
        return 1;
    for (int i = 0; i <= choice; i++)
        PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const char *command = argv[1], *caption = argv[2];
    if (lstrcmpA(command, "gone") == 0)
        return WaitCaption(caption, 0) != NULL ? 0 : 1;

    HWND window = WaitCaption(caption, 1);
    if (window == NULL) {
        fprintf(stderr, "window-driver: no window \"%s\"\n", caption);
        return 1;
    }
    WaitUntilFilled(window);
    if (lstrcmpA(command, "wait") == 0) {
        /* a moment for the dialog to finish painting */
        Sleep(500);
        RECT rect;
        GetWindowRect(window, &rect);
        printf("%ld %ld %ld %ld\n", rect.left, rect.top,
               rect.right - rect.left, rect.bottom - rect.top);
        return 0;
    }
    if (lstrcmpA(command, "click") == 0 && argc >= 4) {
        HWND button = GetDlgItem(window, atoi(argv[3]));
        if (button == NULL)
            return 1;
        PostMessageA(button, BM_CLICK, 0, 0);
        return 0;
    }
    if (lstrcmpA(command, "expand") == 0 && argc >= 4) {
        HWND tree = GetDlgItem(window, atoi(argv[3]));
        if (tree == NULL)
            return 1;
        /* item handles only: these messages need no memory in the other process */
        HTREEITEM item = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
        for (int level = 0; level < 3 && item != NULL; level++) {
            SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)item);
            item = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)item);
        }
        return 0;
    }
    if (lstrcmpA(command, "dblclick") == 0 && argc >= 5) {
        HWND list = GetDlgItem(window, atoi(argv[3]));
        if (list == NULL)
            return 1;
        return DoubleClickRow(list, argv[4]);
    }
    if (lstrcmpA(command, "treemenu") == 0 && argc >= 6) {
        HWND tree = GetDlgItem(window, atoi(argv[3]));
        if (tree == NULL)
            return 1;
        return ChooseTreeMenuItem(window, tree, argv[4], atoi(argv[5]));
    }
    if (lstrcmpA(command, "close") == 0) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    }
    return 2;
}
