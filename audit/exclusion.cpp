#include <windows.h>

#include "audit/catalogue.h"
#include "audit/exclusion.h"
#include "support/paths.h"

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

/* Reads size bytes of list text: CR and LF are skipped, ';' starts a comment
   up to the line's end, anything else starts an entry that runs up to the
   next CR, LF or ';'. listPath names the list for the scan's gaps. */
static void ReadExclusionText(StringSet *exclusions, ScanGap *gap, const BYTE *text, DWORD size,
                              const char *listPath)
{
    DWORD at = 0;
    while (at < size) {
        BYTE c = text[at];
        if (c == '\r' || c == '\n') {
            at++;
        } else if (c == ';') {
            while (at < size && text[at] != '\r' && text[at] != '\n')
                at++;
        } else {
            DWORD start = at;
            while (at < size && text[at] != '\r' && text[at] != '\n' && text[at] != ';')
                at++;
            AddExclusionEntry(exclusions, gap, text + start, at - start, listPath);
        }
    }
}

/* Reads "exclude.lst" beside the program into exclusions through a
   read-only file mapping of its own (it has no name: a named one would let
   any program that holds the name switch the list off). No file, or an
   empty one, loads nothing. A file that is there but cannot be read in full
   (it cannot be opened, sized or mapped, for example because another
   program holds it open without sharing) is noted in gap, since
   the gauges it hides would otherwise be listed and could be removed. Only
   as many bytes are read as the opened file holds, so that a file that
   changed size since it was found never makes the reading run past the
   view. */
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
    else
        ReadExclusionText(exclusions, gap, view, size, path);

    if (view != NULL)
        UnmapViewOfFile(view);
    if (mapping != NULL)
        CloseHandle(mapping);
    CloseHandle(file);
}
