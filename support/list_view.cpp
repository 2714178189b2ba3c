#include "support/list_view.h"
#include "support/ui_text.h"

#include <commctrl.h>

/* Inserts count columns, giving each its share of the list's client width
   less a vertical scroll bar, so that a full list shows every column. */
void InsertSharedColumns(HWND listView, const ListColumn *columns, int count)
{
    RECT client;
    GetClientRect(listView, &client);
    int width = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
    for (int i = 0; i < count; i++) {
        char header[UI_TEXT_SIZE];
        LVCOLUMNA column;
        ZeroMemory(&column, sizeof(column));
        column.mask = LVCF_WIDTH | LVCF_TEXT;
        column.cx = width * columns[i].percent / 100;
        column.pszText = LoadUiText(columns[i].header, header, sizeof(header));
        column.cchTextMax = lstrlenA(header);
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
