/* Report-style list views of the program's windows: columns that share out
   the list's width, and the text of a row's cell. */
#ifndef VELMORA_LIST_VIEW_H
#define VELMORA_LIST_VIEW_H

#include <windows.h>

/* One column: its header (a text of the string table) and its share of
   the list's width in percent. */
struct ListColumn {
    UINT header;
    int percent;
};

void InsertSharedColumns(HWND listView, const ListColumn *columns, int count);
void SetListCellText(HWND listView, int row, int column, const char *text);

#endif
