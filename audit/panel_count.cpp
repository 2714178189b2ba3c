#include <windows.h>

#include "audit/catalogue.h"
#include "audit/panel_count.h"
#include "support/memory.h"
#include "support/name_index.h"
#include "support/paths.h"
#include "support/profile.h"

/* Size of a key listing: 16 bytes short of 64 KiB. */
#define KEY_LIST_SIZE 65520
/* Size of the value of a gauge entry: at most its first 79 characters count. */
#define ENTRY_VALUE_SIZE 80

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

/* TRUE when name is "VCockpit" followed by one or more digits and nothing
   else, in any case as profile names match: the sections of the virtual
   cockpit, which the simulator loads whether or not "Window Titles" lists
   them. */
BOOL IsVirtualCockpitName(const char *name)
{
    static const char prefix[] = "VCockpit";
    char head[sizeof(prefix)];
    int length = lstrlenA(name);
    if (length <= (int)sizeof(prefix) - 1)
        return FALSE;
    lstrcpynA(head, name, sizeof(head));
    if (!ProfileNamesMatch(head, prefix))
        return FALSE;
    for (const char *digit = name + sizeof(prefix) - 1; *digit != '\0'; digit++) {
        if (*digit < '0' || *digit > '9')
            return FALSE;
    }
    return TRUE;
}

/* Reads into a new KEY_LIST_SIZE block the key names of section of the panel
   file that profile holds, or its section names when section is null; the
   caller frees it with BlockFree. Returns null when no block can be had or
   the list is empty. A list that filled the block was cut, and what was cut
   off may name gauges: the scan is then incomplete (panelPath names it; a
   null panelPath, for readers outside a scan, notes nothing). */
static char *ReadNameBlock(const ProfileFile *profile, const char *section, const char *panelPath)
{
    char *names = (char *)BlockAlloc(KEY_LIST_SIZE);
    if (names == NULL) {
        if (panelPath != NULL)
            NoteScanGap(SCAN_GAP_LIST, panelPath);
        return NULL;
    }
    DWORD got = section != NULL ? ProfileKeyNames(profile, section, names, KEY_LIST_SIZE)
                                : ProfileSectionNames(profile, names, KEY_LIST_SIZE);
    if (got >= KEY_LIST_SIZE - 2 && panelPath != NULL)
        NoteScanGap(SCAN_GAP_LIST, panelPath);
    /* a cut list still ends in two NULs, whatever was written */
    names[KEY_LIST_SIZE - 2] = '\0';
    names[KEY_LIST_SIZE - 1] = '\0';
    if (got == 0 || names[0] == '\0') {
        BlockFree(names);
        return NULL;
    }
    return names;
}

/* The name after name in a list of NUL-ended names. */
static const char *NextListName(const char *name)
{
    return name + lstrlenA(name) + 1;
}

/* TRUE when the list of NUL-ended names (ended by an empty name; null for
   none) holds name, as profile names match. */
static BOOL ListHasName(const char *list, const char *name)
{
    for (const char *entry = list; entry != NULL && *entry != '\0'; entry = NextListName(entry)) {
        if (ProfileNamesMatch(entry, name))
            return TRUE;
    }
    return FALSE;
}

/* Returns a new KEY_LIST_SIZE block with the names of the virtual cockpit
   sections of the panel file that profile holds which windowTitles (the key
   names of its "Window Titles", or null) does not name already: each once,
   in the order of the file's sections, as the file writes it where it first
   stands. The caller frees it with BlockFree; null when there are none.
   panelPath names the file for the scan's gaps (see ReadNameBlock). */
char *ReadVirtualCockpits(const ProfileFile *profile, const char *windowTitles, const char *panelPath)
{
    char *sections = ReadNameBlock(profile, NULL, panelPath);
    if (sections == NULL)
        return NULL;
    char *cockpits = (char *)BlockAlloc(KEY_LIST_SIZE);
    if (cockpits == NULL) {
        if (panelPath != NULL)
            NoteScanGap(SCAN_GAP_LIST, panelPath);
        BlockFree(sections);
        return NULL;
    }
    /* every name taken is one of the listed ones, so all fit the block */
    char *end = cockpits;
    for (const char *name = sections; *name != '\0'; name = NextListName(name)) {
        if (!IsVirtualCockpitName(name) || ListHasName(windowTitles, name) || ListHasName(cockpits, name))
            continue;
        int length = lstrlenA(name);
        CopyMemory(end, name, length + 1);
        end += length + 1;
        *end = '\0';
    }
    BlockFree(sections);
    if (cockpits[0] == '\0') {
        BlockFree(cockpits);
        return NULL;
    }
    return cockpits;
}

/* Reads the value of key in section into value (ENTRY_VALUE_SIZE bytes).
   Returns the number of characters read. When the value was cut and the
   gauge name runs to the cut, the name read may be only the start of the
   real one, so the scan is incomplete. */
static DWORD ReadEntryValue(const ProfileFile *profile, const char *section, const char *key,
                            char *value, const char *panelPath)
{
    DWORD got = ProfileValue(profile, section, key, "", value, ENTRY_VALUE_SIZE);
    if (got < ENTRY_VALUE_SIZE - 1)
        return got;
    char longer[ENTRY_VALUE_SIZE * 2];
    if (ProfileValue(profile, section, key, "", longer, sizeof(longer)) <= got)
        return got;             /* it fitted exactly */
    char name[ENTRY_VALUE_SIZE];
    lstrcpynA(name, value, sizeof(name));
    char *gaugeName = FirstRun(FirstRun(name, ','), '!');
    if ((DWORD)(gaugeName - name) + (DWORD)lstrlenA(gaugeName) >= got)
        NoteScanGap(SCAN_GAP_LIST, panelPath);
    return got;
}

/* Hands every gauge entry of one window section of the panel file that
   profile holds to visit: each key whose name contains "gauge" in any case
   and whose value is not empty. */
static void VisitWindowSection(const ProfileFile *profile, const char *panelPath, const char *section,
                               BOOL virtualCockpit, PanelEntryVisitor visit, void *context)
{
    char *keys = ReadNameBlock(profile, section, panelPath);
    if (keys == NULL)
        return;
    for (char *key = keys; *key != '\0'; key += lstrlenA(key) + 1) {
        CharLowerA(key);
        if (!ContainsText(key, "gauge"))
            continue;
        char value[ENTRY_VALUE_SIZE];
        if (ReadEntryValue(profile, section, key, value, panelPath) == 0)
            continue;
        char name[ENTRY_VALUE_SIZE];
        lstrcpynA(name, value, sizeof(name));
        CharLowerA(name);
        PanelEntry entry;
        entry.panelPath = panelPath;
        entry.profile = profile;
        entry.section = section;
        entry.virtualCockpit = virtualCockpit;
        entry.value = value;
        /* the value reads file!gauge,x,y,...: the name is the file part */
        entry.gaugeName = FirstRun(FirstRun(name, ','), '!');
        visit(context, &entry);
    }
    BlockFree(keys);
}

/* Hands every gauge entry of one panel file to visit: those of the windows
   that "Window Titles" lists, in its order, then those of the virtual
   cockpits it does not list. A file that is there but cannot be read makes
   the scan incomplete. */
void VisitPanelFile(const char *panelPath, PanelEntryVisitor visit, void *context)
{
    ProfileFile profile;
    if (!ProfileOpen(&profile, panelPath)) {
        if (!ProfileMissing(&profile))
            NoteScanGap(SCAN_GAP_PANEL, panelPath);
        ProfileClose(&profile);
        return;
    }
    char *windows = ReadNameBlock(&profile, WINDOW_TITLES_SECTION, panelPath);
    for (const char *window = windows; window != NULL && *window != '\0'; window = NextListName(window))
        VisitWindowSection(&profile, panelPath, window, FALSE, visit, context);
    char *cockpits = ReadVirtualCockpits(&profile, windows, panelPath);
    for (const char *cockpit = cockpits; cockpit != NULL && *cockpit != '\0'; cockpit = NextListName(cockpit))
        VisitWindowSection(&profile, panelPath, cockpit, TRUE, visit, context);
    BlockFree(cockpits);
    BlockFree(windows);
    ProfileClose(&profile);
}

/* TRUE when a search that found nothing found nothing because there is
   nothing (no such file or folder), not because it could not look. */
static BOOL NothingThere(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_NO_MORE_FILES;
}

/* Writes folder joined with name into out (2048 bytes) for a search or an
   open. Returns out, or null after marking the scan incomplete when the path
   does not fit the buffer or the system's path limit, which the file
   functions refuse. */
static char *WalkPath(char *out, int outSize, const char *folder, const char *name)
{
    if (PathInFolder(out, outSize, folder, name) == NULL || lstrlenA(out) >= MAX_PATH) {
        NoteScanGap(SCAN_GAP_PATH, folder);
        return NULL;
    }
    return out;
}

/* Starts a search for pattern. Returns its handle, or INVALID_HANDLE_VALUE
   when nothing matched; a search that could not look (access refused, a
   broken folder) marks the scan incomplete with folder. */
static HANDLE StartSearch(const char *pattern, const char *folder, WIN32_FIND_DATAA *found)
{
    HANDLE search = FindFirstFileA(pattern, found);
    if (search == INVALID_HANDLE_VALUE && !NothingThere(GetLastError()))
        NoteScanGap(SCAN_GAP_FOLDER, folder);
    return search;
}

/* Takes the next entry of a search; at its end, a search that stopped for
   another reason than having no more entries marks the scan incomplete. */
static BOOL NextEntry(HANDLE search, const char *folder, WIN32_FIND_DATAA *found)
{
    if (FindNextFileA(search, found))
        return TRUE;
    if (GetLastError() != ERROR_NO_MORE_FILES)
        NoteScanGap(SCAN_GAP_FOLDER, folder);
    return FALSE;
}

/* Walks folder and every folder below it, depth first, showing "Scanning "
   and each sub-folder in the status line as the walk enters it, and hands
   every gauge entry of each folder's panel.cfg to visit, after all of its
   sub-folders. What cannot be listed, read or named within the path buffers
   and the system's path limit is passed over, and makes the scan
   incomplete. */
void WalkPanelFiles(HWND statusLine, const char *folder, PanelEntryVisitor visit, void *context)
{
    char pattern[2048];
    char path[2048];
    char status[2048];
    WIN32_FIND_DATAA found;

    if (WalkPath(pattern, sizeof(pattern), folder, "*.*") != NULL) {
        HANDLE search = StartSearch(pattern, folder, &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (!IsSubFolderEntry(&found))
                    continue;
                if (PathInFolder(path, sizeof(path), folder, found.cFileName) == NULL) {
                    NoteScanGap(SCAN_GAP_PATH, folder);
                    continue;
                }
                lstrcpynA(status, "Scanning ", sizeof(status));
                AppendText(status, sizeof(status), path);
                SetWindowTextA(statusLine, status);
                WalkPanelFiles(statusLine, path, visit, context);
            } while (NextEntry(search, folder, &found));
            FindClose(search);
        }
    }

    if (WalkPath(pattern, sizeof(pattern), folder, "panel.cfg") != NULL) {
        HANDLE search = StartSearch(pattern, folder, &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                /* a folder named panel.cfg is no panel file */
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    continue;
                if (WalkPath(path, sizeof(path), folder, found.cFileName) != NULL)
                    VisitPanelFile(path, visit, context);
            } while (NextEntry(search, folder, &found));
            FindClose(search);
        }
    }
}

/* Visitor of the counting: raises the use count of the gauge that the entry
   names, when the catalogue has it. The context is the catalogue's name
   index, or null to look the name up in the set itself; both answer alike. */
static void CountEntry(void *context, const PanelEntry *entry)
{
    const NameIndex *index = (const NameIndex *)context;
    GaugeRecord *record = (GaugeRecord *)(index != NULL ? NameIndexFind(index, entry->gaugeName)
                                                        : SetFind(g_gaugeSet, entry->gaugeName));
    if (record != NULL)
        record->useCount++;
}

/* Counts the gauge entries of every window of one panel file (see
   VisitPanelFile). */
void CountPanelFile(const char *panelPath)
{
    VisitPanelFile(panelPath, CountEntry, NULL);
}

/* Counts every panel file in folder and below it (see WalkPanelFiles). The
   lookups go through an index of the catalogue, which does not change while
   it is counted, so that each costs the same whatever its size; without
   memory for the index they go to the set. */
void ScanAircraftFolder(HWND statusLine, const char *folder)
{
    NameIndex *index = NameIndexBuild(g_gaugeSet);
    WalkPanelFiles(statusLine, folder, CountEntry, index);
    if (index != NULL)
        NameIndexFree(index);
}
