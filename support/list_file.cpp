#include "support/list_file.h"

#include <commctrl.h>
#include <commdlg.h>

#include "res/resource.h"
#include "support/failure.h"
#include "support/identity.h"
#include "support/memory.h"
#include "support/paths.h"
#include "support/ui_text.h"

/* Bytes gathered before they are written. */
#define LIST_BUFFER_SIZE 65536
/* Bytes a cell's text is first read into; it doubles up to the most. */
#define FIRST_CELL_SIZE 1024
#define MOST_CELL_SIZE (1024 * 1024)
/* Size of the Save As dialog's filter text. */
#define FILTER_SIZE 256

/* Writes what the buffer holds to the file; a failure is kept in the
   list's error, and from then on nothing more is written. */
static void FlushListFile(ListFile *list)
{
    if (list->used == 0 || list->error != 0)
        return;
    DWORD written = 0;
    if (!WriteFile(list->file, list->buffer, list->used, &written, NULL))
        list->error = GetLastError();
    else if (written != list->used)
        list->error = ERROR_WRITE_FAULT;
    list->used = 0;
}

/* Adds count bytes of text to what is written. */
static void PutBytes(ListFile *list, const char *text, DWORD count)
{
    while (count > 0 && list->error == 0) {
        if (list->used == LIST_BUFFER_SIZE)
            FlushListFile(list);
        DWORD room = LIST_BUFFER_SIZE - list->used;
        DWORD part = count < room ? count : room;
        CopyMemory(list->buffer + list->used, text, part);
        list->used += part;
        text += part;
        count -= part;
    }
}

/* Adds one byte to what is written. */
static void PutByte(ListFile *list, char c)
{
    PutBytes(list, &c, 1);
}

/* Opens a list file for path in format (a ListFileFormat): a new temporary
   file in the folder of path, which is not touched until CloseListFile.
   Returns FALSE, with the system's error in the list, when it cannot be
   made; CloseListFile then only cleans up. */
BOOL OpenListFile(ListFile *list, const char *path, int format)
{
    ZeroMemory(list, sizeof(*list));
    list->file = INVALID_HANDLE_VALUE;
    list->format = format;
    lstrcpynA(list->path, path, sizeof(list->path));
    char full[MAX_PATH];
    char *name = NULL;
    DWORD length = GetFullPathNameA(path, sizeof(full), full, &name);
    if (length == 0 || length >= sizeof(full) || name == NULL || *name == '\0') {
        list->error = length == 0 ? GetLastError() : ERROR_INVALID_NAME;
        return FALSE;
    }
    lstrcpynA(list->path, full, sizeof(list->path));
    name = list->path + (name - full);
    char folder[MAX_PATH];
    lstrcpynA(folder, list->path, (int)(name - list->path) + 1);
    if (GetTempFileNameA(folder, "vel", 0, list->temporary) == 0) {
        list->error = GetLastError();
        list->temporary[0] = '\0';
        return FALSE;
    }
    list->file = CreateFileA(list->temporary, GENERIC_WRITE, 0, NULL, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             NULL);
    if (list->file == INVALID_HANDLE_VALUE) {
        list->error = GetLastError();
        return FALSE;
    }
    list->buffer = (char *)BlockAlloc(LIST_BUFFER_SIZE);
    if (list->buffer == NULL) {
        list->error = ERROR_NOT_ENOUGH_MEMORY;
        return FALSE;
    }
    return TRUE;
}

/* TRUE when a CSV field holding text must be quoted: it holds a comma, a
   quote or a line break. (No trail byte of a double-byte code page is one
   of these characters, so the bytes are looked at one by one.) */
static BOOL NeedsQuotes(const char *text)
{
    for (const char *c = text; *c != '\0'; c++) {
        if (*c == ',' || *c == '"' || *c == '\r' || *c == '\n')
            return TRUE;
    }
    return FALSE;
}

/* Writes text as the next field of the current line: after a separator
   (a comma, or a tab in text format) when the line has a field already,
   quoted as a CSV field must be, or, in text format, with each tab and line
   break made a blank. */
void WriteListField(ListFile *list, const char *text)
{
    if (list->lineStarted)
        PutByte(list, list->format == LIST_FILE_CSV ? ',' : '\t');
    list->lineStarted = TRUE;
    if (list->format != LIST_FILE_CSV) {
        for (const char *c = text; *c != '\0'; c++)
            PutByte(list, *c == '\t' || *c == '\r' || *c == '\n' ? ' ' : *c);
        return;
    }
    if (!NeedsQuotes(text)) {
        PutBytes(list, text, (DWORD)lstrlenA(text));
        return;
    }
    PutByte(list, '"');
    for (const char *c = text; *c != '\0'; c++) {
        if (*c == '"')
            PutByte(list, '"');
        PutByte(list, *c);
    }
    PutByte(list, '"');
}

/* Ends the current line with CR LF. */
void EndListLine(ListFile *list)
{
    PutBytes(list, "\r\n", 2);
    list->lineStarted = FALSE;
}

/* Writes one line of an outline: two blanks for each level of depth, then
   text, each line break in it made a blank. */
void WriteOutlineLine(ListFile *list, int depth, const char *text)
{
    for (int i = 0; i < depth; i++)
        PutBytes(list, "  ", 2);
    for (const char *c = text; *c != '\0'; c++)
        PutByte(list, *c == '\r' || *c == '\n' ? ' ' : *c);
    EndListLine(list);
}

/* Writes the rest, closes the temporary file and moves it over the chosen
   name. Returns TRUE when the list is there whole; otherwise the temporary
   file is removed, the chosen name is as it was and the list's error says
   why. */
BOOL CloseListFile(ListFile *list)
{
    if (list->file != INVALID_HANDLE_VALUE) {
        FlushListFile(list);
        if (!CloseHandle(list->file) && list->error == 0)
            list->error = GetLastError();
        list->file = INVALID_HANDLE_VALUE;
    }
    if (list->error == 0 && !MoveFileExA(list->temporary, list->path, MOVEFILE_REPLACE_EXISTING))
        list->error = GetLastError();
    if (list->error != 0 && list->temporary[0] != '\0')
        DeleteFileA(list->temporary);
    BlockFree(list->buffer);
    list->buffer = NULL;
    return list->error == 0;
}

/* Tells the user, in a box over owner captioned with the product name,
   that the list could not be saved as the list file's name, and why. */
void TellListFileFailure(HWND owner, const ListFile *list)
{
    ProgramIdentity identity;
    char text[2048];
    ReadProgramIdentity(&identity);
    LoadUiText(IDS_SAVE_FAILED, text, sizeof(text));
    AppendText(text, sizeof(text), "\n");
    AppendText(text, sizeof(text), list->path);
    AppendSystemReason(text, sizeof(text), list->error);
    MessageBoxA(owner, text, identity.productName, MB_OK | MB_ICONWARNING);
}

/* Writes the list that write gives (with context) into path in format,
   as OpenListFile and CloseListFile do, and tells a failure in a box over
   owner. Returns TRUE when the list was saved. */
BOOL SaveListFile(HWND owner, const char *path, int format, ListWriter write, void *context)
{
    ListFile list;
    HCURSOR previous = SetCursor(LoadCursorA(NULL, IDC_WAIT));
    if (OpenListFile(&list, path, format))
        write(context, &list);
    BOOL saved = CloseListFile(&list);
    SetCursor(previous != NULL ? previous : LoadCursorA(NULL, IDC_ARROW));
    if (!saved)
        TellListFileFailure(owner, &list);
    return saved;
}

/* The format that a file name's extension or a filter's pattern names:
   text for ".txt", comma-separated values for ".csv", 0 for another. */
static int FormatOfName(const char *name)
{
    int length = lstrlenA(name);
    if (length < 4)
        return 0;
    if (lstrcmpiA(name + length - 4, ".txt") == 0)
        return LIST_FILE_TEXT;
    return lstrcmpiA(name + length - 4, ".csv") == 0 ? LIST_FILE_CSV : 0;
}

/* The pattern of filter number index (from 1) of the filter text, "" when
   there is none. */
static const char *FilterPattern(const char *filter, int index)
{
    for (int i = 1; *filter != '\0'; i++) {
        const char *pattern = filter + lstrlenA(filter) + 1;
        if (i == index)
            return pattern;
        filter = pattern + lstrlenA(pattern) + 1;
    }
    return "";
}

/* Asks for the file in the Save As dialog over owner, offering the types
   of the filter text filters (a text of the string table: description and
   pattern, each followed by '|'), the first chosen. Writes the name chosen
   into path (MAX_PATH bytes) and its format into *format: that of the
   name's extension (.csv or .txt), else of the type chosen. Returns FALSE
   when the dialog was cancelled. */
BOOL ChooseListFile(HWND owner, UINT filters, char *path, int *format)
{
    char filter[FILTER_SIZE];
    LoadUiText(filters, filter, sizeof(filter) - 1);
    filter[sizeof(filter) - 1] = '\0';
    for (char *c = filter; *c != '\0';) {
        char *next = CharNextA(c);
        if (*c == '|')
            *c = '\0';
        c = next;
    }
    char extension[8];
    const char *pattern = FilterPattern(filter, 1);
    lstrcpynA(extension, pattern[0] == '*' && pattern[1] == '.' ? pattern + 2 : "", sizeof(extension));

    path[0] = '\0';
    OPENFILENAMEA choice;
    ZeroMemory(&choice, sizeof(choice));
    choice.lStructSize = sizeof(choice);
    choice.hwndOwner = owner;
    choice.lpstrFilter = filter;
    choice.nFilterIndex = 1;
    choice.lpstrFile = path;
    choice.nMaxFile = MAX_PATH;
    choice.lpstrDefExt = extension;
    choice.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameA(&choice))
        return FALSE;
    *format = FormatOfName(path);
    if (*format == 0)
        *format = FormatOfName(FilterPattern(filter, (int)choice.nFilterIndex));
    if (*format == 0)
        *format = LIST_FILE_CSV;
    return TRUE;
}

/* Asks for the file as ChooseListFile does and saves the list that write
   gives there. Returns TRUE when it was saved; FALSE when the dialog was
   cancelled or the list could not be saved (which is told). */
BOOL SaveListAs(HWND owner, UINT filters, ListWriter write, void *context)
{
    char path[MAX_PATH];
    int format;
    if (!ChooseListFile(owner, filters, path, &format))
        return FALSE;
    return SaveListFile(owner, path, format, write, context);
}

/* Reads the text of column of row of listView into *text, a block of *size
   bytes that grows until the text fits (up to MOST_CELL_SIZE). Returns the
   text, "" when there is no memory for it. */
static const char *CellText(HWND listView, int row, int column, char **text, DWORD *size)
{
    char *grown = (char *)BlockGrow(*text, size, FIRST_CELL_SIZE, FIRST_CELL_SIZE);
    while (grown != NULL) {
        *text = grown;
        LVITEMA item;
        ZeroMemory(&item, sizeof(item));
        item.iSubItem = column;
        item.pszText = *text;
        item.cchTextMax = (int)*size;
        (*text)[0] = '\0';
        int length = (int)SendMessageA(listView, LVM_GETITEMTEXTA, row, (LPARAM)&item);
        /* a text that filled the block may have been cut */
        if (length < (int)*size - 1 || *size >= MOST_CELL_SIZE)
            return *text;
        grown = (char *)BlockGrow(*text, size, *size * 2, FIRST_CELL_SIZE);
    }
    return *text != NULL ? *text : "";
}

/* A ListWriter for a report-style list view (the context): a line of its
   column headers, then a line of each row's cells, in the list's order. */
void WriteListViewRows(void *context, ListFile *list)
{
    HWND listView = (HWND)context;
    int columns = 0;
    char header[UI_TEXT_SIZE];
    for (;; columns++) {
        LVCOLUMNA column;
        ZeroMemory(&column, sizeof(column));
        column.mask = LVCF_TEXT;
        column.pszText = header;
        column.cchTextMax = sizeof(header);
        header[0] = '\0';
        if (!SendMessageA(listView, LVM_GETCOLUMNA, columns, (LPARAM)&column))
            break;
        WriteListField(list, header);
    }
    EndListLine(list);
    char *text = NULL;
    DWORD size = 0;
    int rows = (int)SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0);
    for (int row = 0; row < rows && list->error == 0; row++) {
        for (int column = 0; column < columns; column++)
            WriteListField(list, CellText(listView, row, column, &text, &size));
        EndListLine(list);
    }
    BlockFree(text);
}
