#include "app/used_by_dialog.h"

#include <commctrl.h>

#include "support/list_file.h"
#include "support/list_view.h"
#include "support/shell.h"
#include "res/resource.h"
#include "support/window.h"
#include "support/paths.h"
#include "support/ui_text.h"

/* The list's columns: header and share of the list's width in percent. */
static const ListColumn s_columns[] = {
    { IDS_COLUMN_PANEL_FILE, 28 },
    { IDS_COLUMN_WINDOW, 15 },
    { IDS_COLUMN_ENTRY, 30 },
    { IDS_COLUMN_AIRCRAFT, 27 },
};

/* Reads the rows that rule (a UsedByRule) takes for gaugeName from the
   panel and aircraft files, with the wait cursor meanwhile, then runs the
   Used-by window modally over owner. Returns its end code: 1 after OK, 2
   after Esc or the close box, -1 when it cannot be made. */
static INT_PTR ShowUsedByRule(HWND owner, const char *gaugeName, int rule)
{
    HCURSOR previous = SetCursor(LoadCursorA(NULL, IDC_WAIT));
    UsedByList list;
    GatherUsedByRule(&list, gaugeName, rule);
    SetCursor(previous != NULL ? previous : LoadCursorA(NULL, IDC_ARROW));

    UsedByView view = { gaugeName, &list };
    INT_PTR result = DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_USED_BY), owner, UsedByDialogProc,
                                     (LPARAM)&view);
    FreeUsedBy(&list);
    return result;
}

/* The Used-by window of a gauge of the catalogue: every entry that the
   counting credits to it (see ShowUsedByRule). */
INT_PTR ShowUsedBy(HWND owner, const char *gaugeName)
{
    return ShowUsedByRule(owner, gaugeName, USED_BY_RECORD);
}

/* The Used-by window of a missing gauge: every entry naming gaugeName, as
   the counting compares names, whose gauge is found nowhere the simulator
   looks (see ShowUsedByRule). */
INT_PTR ShowMissingUsedBy(HWND owner, const char *gaugeName)
{
    return ShowUsedByRule(owner, gaugeName, USED_BY_MISSING);
}

/* Fills the list with one row per entry. Drawing is off meanwhile: a list
   that is shown would repaint after every row. */
static void FillUsedByList(HWND listView, const UsedByList *list)
{
    SendMessageA(listView, LVM_SETITEMCOUNT, list->rowCount, 0);
    SendMessageA(listView, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < list->rowCount; i++) {
        const UsedByRow *row = &list->rows[i];
        LVITEMA item;
        ZeroMemory(&item, sizeof(item));
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = (char *)UsedByPanelFile(row);
        int index = (int)SendMessageA(listView, LVM_INSERTITEMA, 0, (LPARAM)&item);
        if (index < 0)
            continue;
        SetListCellText(listView, index, 1, row->window);
        SetListCellText(listView, index, 2, row->entry);
        SetListCellText(listView, index, 3, UsedByAircraft(row));
    }
    SendMessageA(listView, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listView, NULL, TRUE);
}

/* Builds the window: caption "Used by: " and the name, the columns, the
   rows, and the note when there are none. Returns FALSE: the focus goes to
   the list here. */
static INT_PTR OnUsedByInit(HWND window, const UsedByView *view)
{
    CenterWindow(window);
    char caption[UI_TEXT_SIZE + 256];
    LoadUiText(IDS_USED_BY_CAPTION, caption, UI_TEXT_SIZE);
    AppendText(caption, sizeof(caption), view->gaugeName);
    SetWindowTextA(window, caption);

    HWND listView = GetDlgItem(window, IDC_USED_BY_LIST);
    SendMessageA(listView, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    InsertSharedColumns(listView, s_columns, (int)(sizeof(s_columns) / sizeof(s_columns[0])));
    FillUsedByList(listView, view->list);
    char note[UI_TEXT_SIZE];
    SetDlgItemTextA(window, IDC_USED_BY_NOTE,
                    view->list->rowCount == 0 ? LoadUiText(IDS_USED_BY_NONE, note, sizeof(note)) : "");
    SetFocus(listView);
    return FALSE;
}

/* OK ends the window with 1, Esc and the close box with 2; other commands
   are not handled. */
static INT_PTR OnUsedByCommand(HWND window, WPARAM wParam)
{
    int id = LOWORD(wParam);
    if (id != IDOK && id != IDCANCEL)
        return FALSE;
    EndDialog(window, id == IDOK ? 1 : 2);
    return TRUE;
}

/* The list's context menu for a row (the right mouse button, Shift+F10 or
   the menu key): "&Save list as...", which saves the whole list. Returns
   FALSE for a context menu asked of any other window. */
static INT_PTR OnUsedByContextMenu(HWND window, HWND target, LPARAM place)
{
    static const MenuChoice choices[] = { { IDM_SAVE_LIST, IDS_MENU_SAVE_LIST } };
    int row;
    int command = ChooseRowCommand(window, target, IDC_USED_BY_LIST, place, choices, 1, &row);
    if (command == IDM_SAVE_LIST)
        SaveListAs(window, IDS_SAVE_LIST_FILTER, WriteListViewRows, GetDlgItem(window, IDC_USED_BY_LIST));
    return command >= 0;
}

/* The Used-by window's dialog procedure: initialisation, its two commands,
   the list's context menu and help; FALSE for everything else. */
INT_PTR CALLBACK UsedByDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnUsedByInit(window, (const UsedByView *)lParam);
    case WM_COMMAND:
        return OnUsedByCommand(window, wParam);
    case WM_CONTEXTMENU:
        return OnUsedByContextMenu(window, (HWND)wParam, lParam);
    case WM_HELP:
        ShowHelpContext(window, HELP_USED_BY);
        return TRUE;
    }
    return FALSE;
}
