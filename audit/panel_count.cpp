#include <windows.h>

#include "audit/catalogue.h"
#include "audit/panel_count.h"
#include "support/memory.h"
#include "support/paths.h"

/* Size of a key listing: 16 bytes short of 64 KiB. */
#define KEY_LIST_SIZE 65520

/* Writes folder, a '\' unless it ends in one, and name into out (outSize
   bytes). Returns out, or null when the whole path does not fit; a path is
   never cut, since a cut path would name another file or folder. */
char *PathInFolder(char *out, int outSize, const char *folder, const char *name)
{
    int folderLength = lstrlenA(folder);
    int needsSlash = (folderLength > 0 && folder[folderLength - 1] != '\\') ? 1 : 0;
    if (folderLength + needsSlash + lstrlenA(name) >= outSize)
        return NULL;
    lstrcpynA(out, folder, outSize);
    AppendBackslash(out);
    AppendText(out, outSize, name);
    return out;
}

/* Tells whether text contains part (case-sensitively). */
static BOOL ContainsText(const char *text, const char *part)
{
    int partLength = lstrlenA(part);
    for (; *text != '\0'; text++) {
        int i = 0;
        while (i < partLength && text[i] == part[i])
            i++;
        if (i == partLength)
            return TRUE;
    }
    return FALSE;
}

/* Returns the first run of characters other than separator in text, cut off
   in place at the separator that ends it; leading separators are skipped.
   When text holds nothing but separators, text itself is returned whole. */
static char *FirstRun(char *text, char separator)
{
    char *start = text;
    while (*start == separator)
        start++;
    if (*start == '\0')
        return text;
    char *end = start;
    while (*end != '\0' && *end != separator)
        end++;
    *end = '\0';
    return start;
}

/* Reads the key names of a section of a panel file into a new key-list
   block; the caller frees it with BlockFree. Returns null when no block can
   be had or the section is absent or has no keys. */
static char *ReadKeyNames(const char *section, const char *panelPath)
{
    char *keys = (char *)BlockAlloc(KEY_LIST_SIZE);
    if (keys == NULL)
        return NULL;
    DWORD got = GetPrivateProfileStringA(section, NULL, NULL, keys, KEY_LIST_SIZE, panelPath);
    /* a cut list still ends in two NULs, whatever the system wrote */
    keys[KEY_LIST_SIZE - 2] = '\0';
    keys[KEY_LIST_SIZE - 1] = '\0';
    if (got == 0 || keys[0] == '\0') {
        BlockFree(keys);
        return NULL;
    }
    return keys;
}

/* Counts the gauge entries of one window section: each key whose name
   contains "gauge" in any case names, in its value, the gauge whose use
   count it raises. */
void CountWindowSection(const char *section, const char *panelPath)
{
    char *keys = ReadKeyNames(section, panelPath);
    if (keys == NULL)
        return;
    for (char *key = keys; *key != '\0'; key += lstrlenA(key) + 1) {
        CharLowerA(key);
        if (!ContainsText(key, "gauge"))
            continue;
        char value[80];
        if (GetPrivateProfileStringA(section, key, "", value, sizeof(value), panelPath) == 0)
            continue;
        CharLowerA(value);
        /* the value reads file!gauge,x,y,...: the name is the file part */
        char *gaugeName = FirstRun(FirstRun(value, ','), '!');
        GaugeRecord *record = (GaugeRecord *)SetFind(g_gaugeSet, gaugeName);
        if (record != NULL)
            record->useCount++;
    }
    BlockFree(keys);
}

/* Counts the gauge entries of every window section that the panel file's
   "Window Titles" lists. */
void CountPanelFile(const char *panelPath)
{
    char *windows = ReadKeyNames("Window Titles", panelPath);
    if (windows == NULL)
        return;
    for (char *window = windows; *window != '\0'; window += lstrlenA(window) + 1)
        CountWindowSection(window, panelPath);
    BlockFree(windows);
}

/* Walks folder and every folder below it, depth first, showing "Scanning "
   and each sub-folder in the status line as the walk enters it, and counts
   each folder's panel.cfg after all of its sub-folders. What does not fit
   the path buffers is passed over. */
void ScanAircraftFolder(HWND statusLine, const char *folder)
{
    char pattern[2048];
    char path[2048];
    char status[2048];
    WIN32_FIND_DATAA found;

    if (PathInFolder(pattern, sizeof(pattern), folder, "*.*") != NULL) {
        HANDLE search = FindFirstFileA(pattern, &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    || lstrcmpA(found.cFileName, ".") == 0 || lstrcmpA(found.cFileName, "..") == 0)
                    continue;
                if (PathInFolder(path, sizeof(path), folder, found.cFileName) == NULL)
                    continue;
                lstrcpynA(status, "Scanning ", sizeof(status));
                AppendText(status, sizeof(status), path);
                SetWindowTextA(statusLine, status);
                ScanAircraftFolder(statusLine, path);
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
    }

    if (PathInFolder(pattern, sizeof(pattern), folder, "panel.cfg") != NULL) {
        HANDLE search = FindFirstFileA(pattern, &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (PathInFolder(path, sizeof(path), folder, found.cFileName) != NULL)
                    CountPanelFile(path);
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
    }
}
