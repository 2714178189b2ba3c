#include <windows.h>

#include "audit/catalogue.h"
#include "audit/panel_count.h"
#include "support/memory.h"
#include "support/paths.h"
#include "support/profile.h"

/* Size of a key listing: 16 bytes short of 64 KiB. */
#define KEY_LIST_SIZE 65520

/* Writes folder, a '\' unless it ends in one, and name into out (outSize
   bytes). Returns out, or null when the whole path does not fit; a path is
   never cut, since a cut path would name another file or folder. The final
   character is judged as AppendBackslash judges it: a double-byte
   character whose trail byte is the code of '\' still needs a separator. */
char *PathInFolder(char *out, int outSize, const char *folder, const char *name)
{
    int folderLength = lstrlenA(folder);
    int needsSlash = (folderLength > 0 && *CharPrevA(folder, folder + folderLength) != '\\') ? 1 : 0;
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
char *FirstRun(char *text, char separator)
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

/* Reads the key names of a section of the panel file that profile holds
   into a new key-list block; the caller frees it with BlockFree. Returns
   null when no block can be had or the section is absent or has no keys. */
static char *ReadKeyNames(const ProfileFile *profile, const char *section)
{
    char *keys = (char *)BlockAlloc(KEY_LIST_SIZE);
    if (keys == NULL)
        return NULL;
    DWORD got = ProfileKeyNames(profile, section, keys, KEY_LIST_SIZE);
    /* a cut list still ends in two NULs, whatever was written */
    keys[KEY_LIST_SIZE - 2] = '\0';
    keys[KEY_LIST_SIZE - 1] = '\0';
    if (got == 0 || keys[0] == '\0') {
        BlockFree(keys);
        return NULL;
    }
    return keys;
}

/* The catalogue lookups of one panel file, remembered by the exact text of
   the gauge name: a panel names the same few gauges again and again, and the
   catalogue does not change while it is counted, so a name seen before finds
   the same record (or none) without another walk down the set. */
#define LOOKUP_SLOTS 64

struct LookupSlot {
    char name[80];
    GaugeRecord *record;
    BOOL used;
};

struct LookupCache {
    LookupSlot slots[LOOKUP_SLOTS];
};

/* TRUE when the two texts are the same byte for byte. */
static BOOL SameBytes(const char *a, const char *b)
{
    for (; *a == *b; a++, b++) {
        if (*a == '\0')
            return TRUE;
    }
    return FALSE;
}

/* Finds the catalogue record of gaugeName (null when it has none) through
   the cache, which keeps the last answer for each slot. */
static GaugeRecord *FindGauge(LookupCache *cache, const char *gaugeName)
{
    DWORD hash = 5381;
    for (const char *p = gaugeName; *p != '\0'; p++)
        hash = hash * 33 + (BYTE)*p;
    LookupSlot *slot = &cache->slots[hash % LOOKUP_SLOTS];
    if (slot->used && SameBytes(slot->name, gaugeName))
        return slot->record;
    GaugeRecord *record = (GaugeRecord *)SetFind(g_gaugeSet, gaugeName);
    lstrcpynA(slot->name, gaugeName, sizeof(slot->name));
    slot->record = record;
    slot->used = TRUE;
    return record;
}

/* Counts the gauge entries of one window section of the panel file that
   profile holds: each key whose name contains "gauge" in any case names, in
   its value, the gauge whose use count it raises. */
static void CountWindowKeys(const ProfileFile *profile, const char *section, LookupCache *cache)
{
    char *keys = ReadKeyNames(profile, section);
    if (keys == NULL)
        return;
    for (char *key = keys; *key != '\0'; key += lstrlenA(key) + 1) {
        CharLowerA(key);
        if (!ContainsText(key, "gauge"))
            continue;
        char value[80];
        if (ProfileValue(profile, section, key, "", value, sizeof(value)) == 0)
            continue;
        CharLowerA(value);
        /* the value reads file!gauge,x,y,...: the name is the file part */
        char *gaugeName = FirstRun(FirstRun(value, ','), '!');
        GaugeRecord *record = FindGauge(cache, gaugeName);
        if (record != NULL)
            record->useCount++;
    }
    BlockFree(keys);
}

/* Counts the gauge entries of one window section of one panel file, read
   once for the purpose. */
void CountWindowSection(const char *section, const char *panelPath)
{
    ProfileFile profile;
    ProfileOpen(&profile, panelPath);
    LookupCache cache;
    ZeroMemory(&cache, sizeof(cache));
    CountWindowKeys(&profile, section, &cache);
    ProfileClose(&profile);
}

/* Counts the gauge entries of every window section that the panel file's
   "Window Titles" lists. The file is read once, whole, and every question
   is answered from that reading, just as the platform's profile functions
   would answer it. */
void CountPanelFile(const char *panelPath)
{
    ProfileFile profile;
    ProfileOpen(&profile, panelPath);
    LookupCache cache;
    ZeroMemory(&cache, sizeof(cache));
    char *windows = ReadKeyNames(&profile, "Window Titles");
    if (windows != NULL) {
        for (char *window = windows; *window != '\0'; window += lstrlenA(window) + 1)
            CountWindowKeys(&profile, window, &cache);
        BlockFree(windows);
    }
    ProfileClose(&profile);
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
                if (!IsSubFolderEntry(&found))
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
