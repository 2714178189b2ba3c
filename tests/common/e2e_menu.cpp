/*
 * Operates another process's menu, tree and file dialog through window messages alone. Input that
 * starts a menu or closes a dialog is posted, so the caller does not wait inside the other
 * program's modal loop; text and selections are sent, so they are in place on return. Success
 * means that the request was delivered, not that the resulting command has finished.
 */
#include "common/e2e_menu.h"

#include <commctrl.h>

#include "common/e2e.h"

/* The controls of the Save As dialog that take the file's name: the
   Explorer dialog's combo box, or the older dialog's edit. */
enum { FILE_NAME_COMBO = 0x47C, FILE_NAME_EDIT = 0x480 };

// Carries the wanted process into the EnumWindows callback and the window found back out.
struct MenuSearch {
    DWORD processId;
    HWND found;
};

static BOOL CALLBACK FindMenuWindow(HWND window, LPARAM context)
{
    MenuSearch *search = (MenuSearch *)context;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char className[16] = "";
    GetClassNameA(window, className, sizeof(className));
    if (processId != search->processId || !IsWindowVisible(window) || lstrcmpA(className, "#32768") != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindProcessMenu(DWORD processId)
{
    MenuSearch search = { processId, NULL };
    EnumWindows(FindMenuWindow, (LPARAM)&search);
    return search.found;
}

// An opened menu has nothing highlighted, so choice 0 takes one Down and choice 2 takes three. No
// other menu of the process may be open at the call, or the wait ends on that one.
bool ChooseContextMenuItem(HWND window, HWND target, int choice)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    PostMessageA(window, WM_CONTEXTMENU, (WPARAM)target, (LPARAM)-1);
    DWORD start = GetTickCount();
    while (FindProcessMenu(processId) == NULL) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (GetTickCount() - start >= E2E_TIMEOUT_MS)
            return false;
        Sleep(25);
    }
    /* the menu's loop reads every key of its thread */
    for (int i = 0; i <= choice; i++)
        PostKey(window, VK_DOWN);
    PostKey(window, VK_RETURN);
    return true;
}

bool SelectTreeAircraft(HWND tree, const std::string &title)
{
    // Looks only at the root's direct children; the first with an equal text wins.
    for (HTREEITEM item = TreeChild(tree, TreeRoot(tree)); item != NULL; item = TreeNextSibling(tree, item)) {
        if (TreeItemText(tree, item) == title)
            return SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item) != 0;
    }
    return false;
}

bool SaveAsInDialog(DWORD processId, const std::string &path)
{
    HWND dialog = WaitForProcessWindow(processId, "Save As");
    if (dialog == NULL)
        return false;
    HWND name = GetDlgItem(dialog, FILE_NAME_COMBO);
    if (name == NULL)
        name = GetDlgItem(dialog, FILE_NAME_EDIT);
    if (name == NULL)
        return false;
    SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return true;
}
