#include "report/only_aircraft_dialog.h"

#include <commctrl.h>
#include <string.h>

#include "report/only_aircraft.h"
#include "res/resource.h"
#include "sim/simulator.h"
#include "support/list_view.h"
#include "support/shell.h"
#include "support/ui_text.h"
#include "support/window.h"

/* The list's columns: header and share of the list's width in percent. */
static const ListColumn s_columns[] = {
    { IDS_COLUMN_GAUGE, 50 },
    { IDS_COLUMN_USE, 20 },
    { IDS_COLUMN_EXCLUDED, 30 },
};

/* Reads the gauges that only the folder of the aircraft.cfg at configPath
   uses, with the wait cursor meanwhile, then runs the window modally over
   owner. Returns its end code: 1 after OK, 2 after Esc or the close box,
   -1 when it cannot be made. */
INT_PTR ShowOnlyAircraft(HWND owner, const char *configPath)
{
    HCURSOR previous = SetCursor(LoadCursorA(NULL, IDC_WAIT));
    OnlyAircraftList list;
    GatherOnlyAircraft(&list, configPath);
    SetCursor(previous != NULL ? previous : LoadCursorA(NULL, IDC_ARROW));

    INT_PTR result = DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_ONLY_AIRCRAFT), owner,
                                     OnlyAircraftDialogProc, (LPARAM)&list);
    FreeOnlyAircraft(&list);
    return result;
}

/* Captions the window "Gauges only <folder> uses", the folder named below
   the simulator's folder (whole when it is not below it). */
static void SetOnlyAircraftCaption(HWND window, const char *folder)
{
    char root[1024];
    const char *shown = folder;
    if (SimulatorPath(root, sizeof(root), "") != NULL && strncmp(folder, root, strlen(root)) == 0)
        shown = folder + strlen(root);
    char format[UI_TEXT_SIZE];
    char caption[UI_TEXT_SIZE + 256];
    wsprintfA(caption, LoadUiText(IDS_ONLY_CAPTION, format, sizeof(format)), shown);
    SetWindowTextA(window, caption);
}

/* Fills the list with a row for each gauge: its name, its use count and,
   for an excluded one, the mark. */
static void FillOnlyAircraftList(HWND listView, const OnlyAircraftList *list)
{
    char yes[UI_TEXT_SIZE];
    LoadUiText(IDS_MARK_YES, yes, sizeof(yes));
    SendMessageA(listView, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < list->count; i++) {
        const OnlyAircraftGauge *gauge = &list->gauges[i];
        LVITEMA row;
        ZeroMemory(&row, sizeof(row));
        row.mask = LVIF_TEXT;
        row.iItem = i;
        row.pszText = (char *)gauge->name;
        int index = (int)SendMessageA(listView, LVM_INSERTITEMA, 0, (LPARAM)&row);
        if (index < 0)
            continue;
        char use[16];
        wsprintfA(use, "%d", gauge->useCount);
        SetListCellText(listView, index, 1, use);
        SetListCellText(listView, index, 2, gauge->excluded ? yes : "");
    }
    SendMessageA(listView, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listView, NULL, TRUE);
}

/* Builds the window: the caption, the columns, the rows and the note (the
   reading could not read everything, or no gauge is only the folder's).
   Returns FALSE: the focus goes to the list here. */
static INT_PTR OnOnlyAircraftInit(HWND window, const OnlyAircraftList *list)
{
    CenterWindow(window);
    SetOnlyAircraftCaption(window, list->folder);
    HWND listView = GetDlgItem(window, IDC_ONLY_LIST);
    SendMessageA(listView, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    InsertSharedColumns(listView, s_columns, (int)(sizeof(s_columns) / sizeof(s_columns[0])));
    FillOnlyAircraftList(listView, list);
    char note[UI_TEXT_SIZE];
    note[0] = '\0';
    if (list->incomplete)
        LoadUiText(IDS_ONLY_INCOMPLETE, note, sizeof(note));
    else if (list->count == 0)
        LoadUiText(IDS_ONLY_NONE, note, sizeof(note));
    SetDlgItemTextA(window, IDC_ONLY_NOTE, note);
    SetFocus(listView);
    return FALSE;
}

/* The window's dialog procedure: initialisation, its commands and help;
   FALSE for everything else. */
INT_PTR CALLBACK OnlyAircraftDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnOnlyAircraftInit(window, (const OnlyAircraftList *)lParam);
    case WM_COMMAND:
        return OnListWindowCommand(window, wParam, HELP_ONLY_AIRCRAFT);
    case WM_HELP:
        ShowHelpContext(window, HELP_ONLY_AIRCRAFT);
        return TRUE;
    }
    return FALSE;
}
