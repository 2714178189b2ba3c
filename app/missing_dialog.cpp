#include "app/missing_dialog.h"

#include <commctrl.h>

#include "app/used_by_dialog.h"
#include "audit/catalogue.h"
#include "report/used_by.h"
#include "res/resource.h"
#include "support/list_file.h"
#include "support/list_view.h"
#include "support/shell.h"
#include "support/ui_text.h"
#include "support/window.h"

/* The list's columns: header and share of the list's width in percent. */
static const ListColumn s_columns[] = {
    { IDS_COLUMN_GAUGE, 30 },
    { IDS_COLUMN_ENTRIES, 12 },
    { IDS_COLUMN_AIRCRAFT, 58 },
};

/* Reads every entry whose gauge is missing from the panel and aircraft
   files, with the wait cursor meanwhile, then runs the Missing gauges
   window modally over owner. Returns its end code: 1 after OK, 2 after Esc
   or the close box, -1 when it cannot be made. */
INT_PTR ShowMissingGauges(HWND owner)
{
    HCURSOR previous = SetCursor(LoadCursorA(NULL, IDC_WAIT));
    UsedByList list;
    GatherUsedByRule(&list, "", USED_BY_EVERY_MISSING);
    SetCursor(previous != NULL ? previous : LoadCursorA(NULL, IDC_ARROW));

    INT_PTR result = DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_MISSING), owner, MissingDialogProc,
                                     (LPARAM)&list);
    FreeUsedBy(&list);
    return result;
}

/* SetWalk's callback: appends the row of one missing name (its name, its
   entries and its aircraft) to the list view given as context. */
static void AddMissingRow(void *context, void *item)
{
    HWND listView = (HWND)context;
    UsedByName *name = (UsedByName *)item;
    LVITEMA row;
    ZeroMemory(&row, sizeof(row));
    row.mask = LVIF_TEXT;
    row.iItem = (int)SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0);
    row.pszText = name->name;
    int index = (int)SendMessageA(listView, LVM_INSERTITEMA, 0, (LPARAM)&row);
    if (index < 0)
        return;
    char entries[16];
    wsprintfA(entries, "%d", name->entries);
    SetListCellText(listView, index, 1, entries);
    SetListCellText(listView, index, 2, JoinedText(&name->aircraft));
}

/* Builds the window: the columns, a row for each missing name in name
   order, and the note when nothing is missing. Returns FALSE: the focus
   goes to the list here. */
static INT_PTR OnMissingInit(HWND window, UsedByList *list)
{
    CenterWindow(window);
    HWND listView = GetDlgItem(window, IDC_MISSING_LIST);
    SendMessageA(listView, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    InsertSharedColumns(listView, s_columns, (int)(sizeof(s_columns) / sizeof(s_columns[0])));
    /* filled unseen and painted once: a list that is shown repaints per row */
    SendMessageA(listView, WM_SETREDRAW, FALSE, 0);
    if (list->names != NULL)
        SetWalk(list->names, SET_INORDER, AddMissingRow, listView);
    SendMessageA(listView, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listView, NULL, TRUE);
    char note[UI_TEXT_SIZE];
    BOOL none = SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0) == 0;
    SetDlgItemTextA(window, IDC_MISSING_NOTE, none ? LoadUiText(IDS_MISSING_NONE, note, sizeof(note)) : "");
    SetFocus(listView);
    return FALSE;
}

/* Opens the Used-by window of the entries of row, whose name is read back
   from column 0. */
static void ShowUsedByOfMissingRow(HWND window, HWND listView, int row)
{
    char name[PANEL_GAUGE_NAME_SIZE];
    const char *gauge = GaugeRowName(listView, row, name, sizeof(name));
    if (gauge != NULL)
        ShowMissingUsedBy(window, gauge);
}

/* A double-click on a row of the list opens its Used-by window. Returns
   TRUE for that notification, FALSE for every other. */
static INT_PTR OnMissingNotify(HWND window, const NMHDR *header)
{
    if (header->idFrom != IDC_MISSING_LIST || header->code != NM_DBLCLK)
        return FALSE;
    int row = ((const NMITEMACTIVATE *)header)->iItem;
    if (row >= 0)
        ShowUsedByOfMissingRow(window, header->hwndFrom, row);
    return TRUE;
}

/* The list's context menu for a row (the right mouse button, Shift+F10 or
   the menu key): "&Used by...", which opens the row's Used-by window, and
   "&Save list as...", which saves the whole list. Returns FALSE for a
   context menu asked of any other window. */
static INT_PTR OnMissingContextMenu(HWND window, HWND target, LPARAM place)
{
    static const MenuChoice choices[] = { { IDM_USED_BY, IDS_MENU_USED_BY }, { IDM_SAVE_LIST, IDS_MENU_SAVE_LIST } };
    HWND listView = GetDlgItem(window, IDC_MISSING_LIST);
    int row;
    int command = ChooseRowCommand(window, target, IDC_MISSING_LIST, place, choices,
                                   (int)(sizeof(choices) / sizeof(choices[0])), &row);
    if (command == IDM_USED_BY)
        ShowUsedByOfMissingRow(window, listView, row);
    else if (command == IDM_SAVE_LIST)
        SaveListAs(window, IDS_SAVE_LIST_FILTER, WriteListViewRows, listView);
    return command >= 0;
}

/* The Missing gauges window's dialog procedure: initialisation, its
   commands, the list's double-click and context menu, and help; FALSE for
   everything else. */
INT_PTR CALLBACK MissingDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnMissingInit(window, (UsedByList *)lParam);
    case WM_COMMAND:
        return OnListWindowCommand(window, wParam, HELP_MISSING);
    case WM_NOTIFY:
        return OnMissingNotify(window, (const NMHDR *)lParam);
    case WM_CONTEXTMENU:
        return OnMissingContextMenu(window, (HWND)wParam, lParam);
    case WM_HELP:
        ShowHelpContext(window, HELP_MISSING);
        return TRUE;
    }
    return FALSE;
}
