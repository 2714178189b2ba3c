#include <windows.h>

#include "audit/catalogue.h"
#include "audit/exclusion.h"
#include "support/memory.h"
#include "support/paths.h"
#include "support/text_decode.h"

/* Removes the blanks (codes 0 to 32: space, tab and the control codes) at
   the end of text in place and returns text. Bytes of 128 and above are
   letters of the code page, such as the é of café, and stay. */
char *TrimTrailingBlanks(char *text)
{
    int last = lstrlenA(text) - 1;
    while (last >= 0 && (BYTE)text[last] <= 32) {
        text[last] = '\0';
        last--;
    }
    return text;
}

/* Stores one entry of the list (length bytes, not NUL-terminated) in the
   exclusion set as a gauge name: trailing blanks off, lower-cased, a final
   ".gau" removed. An entry the set already holds is left out; one that cannot
   be allocated is too, and then the scan is incomplete (listPath names the
   list), since the gauge it hides would be listed. */
static void AddExclusionEntry(StringSet *exclusions, ScanGap *gap, const BYTE *entry, DWORD length,
                              const char *listPath)
{
    char *name = (char *)SetNewItem(length + 1);
    if (name == NULL) {
        NoteGap(gap, SCAN_GAP_MEMORY, listPath);
        return;
    }
    ZeroMemory(name, length + 1);
    CopyMemory(name, entry, length);
    TrimTrailingBlanks(name);
    CharLowerA(name);
    StripGaugeExtension(name);
    if (SetInsert(exclusions, name) != NULL)
        SetFreeItem(name);
}

/* TRUE when the byte at position of text is c itself: a stand-in for a
   character that the code page cannot hold (marked in lossy, which is null
   for an 8-bit list) is never a line end or a ';'. */
static BOOL IsListCharAt(const BYTE *text, const BYTE *lossy, DWORD position, char c)
{
    return text[position] == (BYTE)c && (lossy == NULL || !lossy[position]);
}

/* TRUE when the byte at position of text is a CR or LF (IsListCharAt). */
static BOOL IsLineEndAt(const BYTE *text, const BYTE *lossy, DWORD position)
{
    return IsListCharAt(text, lossy, position, '\r') || IsListCharAt(text, lossy, position, '\n');
}

/* Reads size bytes of list text: CR and LF are skipped, ';' starts a comment
   up to the line's end, anything else starts an entry that runs up to the
   next CR, LF or ';'. lossy is null for an 8-bit list; for the text of a
   Unicode list it marks the bytes whose character the code page cannot
   hold, and an entry with such a byte is left out, since it cannot spell
   the name of any gauge. listPath names the list for the scan's gaps. */
static void ReadExclusionText(StringSet *exclusions, ScanGap *gap, const BYTE *text, const BYTE *lossy,
                              DWORD size, const char *listPath)
{
    DWORD at = 0;
    while (at < size) {
        if (IsLineEndAt(text, lossy, at)) {
            at++;
        } else if (IsListCharAt(text, lossy, at, ';')) {
            while (at < size && !IsLineEndAt(text, lossy, at))
                at++;
        } else {
            DWORD start = at;
            BOOL spelled = TRUE;
            while (at < size && !IsLineEndAt(text, lossy, at) && !IsListCharAt(text, lossy, at, ';')) {
                if (lossy != NULL && lossy[at])
                    spelled = FALSE;
                at++;
            }
            if (spelled)
                AddExclusionEntry(exclusions, gap, text + start, at - start, listPath);
        }
    }
}

/* Reads the size bytes of a list that starts with a byte-order mark as the
   text it holds in the code page (DecodeMarkedText), then as ReadExclusionText
   does. When there is no memory for the text the gap is noted, since the
   gauges it hides would be listed. */
static void ReadMarkedExclusionText(StringSet *exclusions, ScanGap *gap, const BYTE *bytes, DWORD size,
                                    const char *listPath)
{
    DWORD length = 0;
    BYTE *lossy = NULL;
    char *text = DecodeMarkedText(bytes, size, &length, &lossy);
    if (text == NULL) {
        NoteGap(gap, SCAN_GAP_MEMORY, listPath);
        return;
    }
    ReadExclusionText(exclusions, gap, (const BYTE *)text, lossy, length, listPath);
    BlockFree(lossy);
    BlockFree(text);
}

/* Reads "exclude.lst" beside the program into exclusions through a
   read-only file mapping of its own (it has no name: a named one would let
   any program that holds the name switch the list off). A list saved as
   Unicode (it starts with a byte-order mark: UTF-8, or UTF-16 as Notepad
   saves it) is read as the text it holds in the code page; any other list
   byte for byte. No file, or an empty one, loads nothing. A file that is
   there but cannot be read in full (it cannot be opened, sized or mapped,
   for example because another program holds it open without sharing, or a
   Unicode one cannot be converted for lack of memory) is noted in gap,
   since the gauges it hides would otherwise be listed and could
   be removed. Only as many bytes are read as the opened file holds, so that
   a file that changed size since it was found never makes the reading run
   past the view. */
void LoadExclusionList(StringSet *exclusions, ScanGap *gap)
{
    if (exclusions == NULL)
        return;
    char folder[MAX_PATH];
    char path[MAX_PATH];
    if (ProgramDirectory(folder)[0] == '\0'
        || PathInFolder(path, sizeof(path), folder, "exclude.lst") == NULL) {
        /* whether a list is there cannot even be asked */
        NoteGap(gap, SCAN_GAP_EXCLUSION, "exclude.lst");
        return;
    }

    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            NoteGap(gap, SCAN_GAP_EXCLUSION, path);
        return;
    }
    FindClose(search);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        NoteGap(gap, SCAN_GAP_EXCLUSION, path);
        return;
    }

    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_READONLY, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        NoteGap(gap, SCAN_GAP_EXCLUSION, path);
        return;
    }
    /* the file is open with read sharing only, so its size is now fixed */
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    if ((size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) || high != 0) {
        NoteGap(gap, SCAN_GAP_EXCLUSION, path);
        CloseHandle(file);
        return;
    }
    if (size == 0) {
        /* an empty list hides nothing (and cannot be mapped) */
        CloseHandle(file);
        return;
    }
    HANDLE mapping = CreateFileMappingA(file, NULL, PAGE_READONLY, 0, 0, NULL);
    const BYTE *view = mapping != NULL ? (const BYTE *)MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : NULL;
    MEMORY_BASIC_INFORMATION region;
    if (view == NULL || VirtualQuery(view, &region, sizeof(region)) == 0 || region.RegionSize < size)
        NoteGap(gap, SCAN_GAP_EXCLUSION, path);
    else if (TextHasByteOrderMark(view, size))
        ReadMarkedExclusionText(exclusions, gap, view, size, path);
    else
        ReadExclusionText(exclusions, gap, view, NULL, size, path);

    if (view != NULL)
        UnmapViewOfFile(view);
    if (mapping != NULL)
        CloseHandle(mapping);
    CloseHandle(file);
}
