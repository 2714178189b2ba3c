#include "support/list_view.h"

#include <commctrl.h>

/* Inserts count columns, giving each its share of the list's client width
   less a vertical scroll bar, so that a full list shows every column. */
void InsertSharedColumns(HWND listView, const ListColumn *columns, int count)
{
    RECT client;
    GetClientRect(listView, &client);
    int width = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
    for (int i = 0; i < count; i++) {
        LVCOLUMNA column;
        ZeroMemory(&column, sizeof(column));
        column.mask = LVCF_WIDTH | LVCF_TEXT;
        column.cx = width * columns[i].percent / 100;
        column.pszText = (char *)columns[i].header;
        column.cchTextMax = lstrlenA(columns[i].header);
        SendMessageA(listView, LVM_INSERTCOLUMNA, i, (LPARAM)&column);
    }
}

/* Sets the text of column of row. */
void SetListCellText(HWND listView, int row, int column, const char *text)
{
    LVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.iSubItem = column;
    item.pszText = (char *)text;
    SendMessageA(listView, LVM_SETITEMTEXTA, row, (LPARAM)&item);
}
