#include "panel/gauge_finder.h"

#include <stdlib.h>
#include <string.h>

#include "panel/panel_file.h"
#include "support/memory.h"
#include "support/name_index.h"
#include "support/paths.h"

/* Why FindGauge answers exactly what GaugeIsFound answers.

   GaugeIsFound asks the file system for folder\<name><extension> in each
   form, in the panel file's folder and then in the gauges folder. FindGauge
   asks the same questions in the same order, and leaves a question out only
   where its answer is known to be "no":

   1. The gauges folder's answer for a name is the same each time the name
      is asked within one reading, so it is kept, by the name's bytes.

   2. A question for folder\X, where X is a plain entry name (see
      PlainEntryUnits: no separator, wildcard, stream or device, not ended
      by a dot or blank, which the system would take away), succeeds only
      when the folder holds an entry whose long or short name the file
      system takes for X: the two have as many UTF-16 units and are equal
      unit by unit but for case. The folder's listing (taken once, read to
      its end) folds every entry's names to one byte per unit: an ASCII
      letter lower-cased, another ASCII character as it is, any other unit
      "unknown"; X is folded alike. Where both units are ASCII, the file
      system takes them for equal exactly when their folded bytes are
      equal; where one is not, its case cannot be told here (a unit beyond
      ASCII may upper-case to an ASCII letter, as the dotless i does), so an
      unknown unit matches anything. A listed name whose unit the code page
      cannot spell comes back with its default character '?', which no file
      name holds: that unit counts as unknown too. So when no listed name
      matches X, no entry can be X, and the question is left out (at once
      when no listed name is as long as X).

   Everything else (a name that is not plain, a listing that could not be
   read whole, a listed name that may match) is asked of the file system as
   GaugeIsFound asks it. */

/* A unit of a folded name whose case cannot be known: it matches any. */
#define UNKNOWN_UNIT ((char)0x80)
/* Bytes the block of folded names first has room for; it doubles from there. */
#define FIRST_NAMES_SIZE 4096
/* Size of a folded name and of a name spelt out in UTF-16. */
#define FOLDED_NAME_SIZE (MAX_PATH * 2)
/* Answers the gauges folder first has room for; they double from there. */
#define FIRST_ANSWERS 1024

/* What one folder's listing tells of the names in it. */
struct FolderListing {
    char folder[MAX_PATH * 2];      /* the folder listed, as it was asked for */
    BOOL taken;                     /* a listing of that folder was tried */
    BOOL whole;                     /* it was read to its end: a name that
                                       matches none of its names is not there */
    char *names;                    /* the folded names, each NUL-ended */
    DWORD namesUsed;
    DWORD namesSize;
    const char **plain;             /* the names without an unknown unit, in
                                       strcmp order */
    int plainCount;
    const char **uncertain;         /* the names with one */
    int uncertainCount;
    BYTE lengths[FOLDED_NAME_SIZE / 8]; /* bit n: a name of n units is listed */
};

/* One answer of the gauges folder, kept by the name asked for, byte for
   byte: a name that the locale calls equal to another is another file's. */
struct KeptAnswer {
    char name[PANEL_GAUGE_NAME_SIZE];
    DWORD hash;                     /* of the name's bytes */
    BOOL found;
};

/* What a finder keeps for its reading. */
struct GaugeFinder {
    char gaugesFolder[MAX_PATH * 2];
    FolderListing gauges;
    char panelPath[MAX_PATH * 2];   /* the panel file asked for last */
    char panelFolder[MAX_PATH * 2]; /* its folder, as GaugeIsFound makes it */
    FolderListing panel;            /* the listing of that folder */
    KeptAnswer *answers;            /* block of answerCapacity answers */
    int answerCount;
    DWORD answersSize;
    DWORD *slots;                   /* slotMask + 1 slots: answer number + 1, 0 free */
    DWORD slotMask;
};

/* The order of two pointers to folded names, as qsort and bsearch ask. */
static int ComparePointedNames(const void *a, const void *b)
{
    return strcmp(*(const char *const *)a, *(const char *const *)b);
}

/* Folds one UTF-16 unit (see the note at the top); listed tells that it
   comes from a listing, where '?' stands for a unit the code page cannot
   spell. */
static char FoldUnit(WCHAR unit, BOOL listed)
{
    if (unit >= 0x80 || (listed && unit == '?'))
        return UNKNOWN_UNIT;
    if (unit >= 'A' && unit <= 'Z')
        return (char)(unit - 'A' + 'a');
    return (char)unit;
}

/* Writes the folded form of name (one byte per UTF-16 unit that the system
   makes of it in the ANSI code page) into out (FOLDED_NAME_SIZE bytes).
   Returns FALSE when it does not fit or cannot be converted. */
static BOOL FoldName(const char *name, BOOL listed, char *out)
{
    BOOL ascii = TRUE;
    for (const BYTE *c = (const BYTE *)name; *c != 0; c++)
        ascii = ascii && *c < 0x80;
    if (ascii) {
        int length = lstrlenA(name);
        if (length >= FOLDED_NAME_SIZE)
            return FALSE;
        for (int i = 0; i <= length; i++)
            out[i] = name[i] == '\0' ? '\0' : FoldUnit((BYTE)name[i], listed);
        return TRUE;
    }
    WCHAR wide[FOLDED_NAME_SIZE];
    int units = MultiByteToWideChar(CP_ACP, 0, name, -1, wide, FOLDED_NAME_SIZE);
    if (units <= 0)
        return FALSE;
    for (int i = 0; i < units; i++)
        out[i] = wide[i] == 0 ? '\0' : FoldUnit(wide[i], listed);
    return TRUE;
}

/* TRUE for the characters that make a name other than a plain entry's: a
   separator, a drive or stream colon, a wildcard, a quote, a pipe. */
static BOOL IsReservedCharacter(BYTE c)
{
    switch (c) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        return TRUE;
    }
    return FALSE;
}

/* Whether file (a gauge's name with a form's extension) is a plain entry
   name, whose question a listing can answer: not empty, without a control
   character, separator, drive or stream colon or wildcard, not ended by a
   dot or a blank (which the system takes away), and not starting as a
   device does (CON, PRN, AUX, NUL, COMn, LPTn, in any case). Returns -1
   when it is not; else its number of UTF-16 units when it is all ASCII
   (one per byte), 0 when that is known only once it is converted. */
static int PlainEntryUnits(const char *file)
{
    static const char *const devices[] = { "con", "prn", "aux", "nul", "com", "lpt" };
    int length = (int)strlen(file);
    if (length == 0 || file[length - 1] == '.' || file[length - 1] == ' ')
        return -1;
    BOOL ascii = TRUE;
    for (const BYTE *c = (const BYTE *)file; *c != 0; c++) {
        if (*c < 0x20 || (*c < 0x80 && IsReservedCharacter(*c)))
            return -1;
        ascii = ascii && *c < 0x80;
    }
    char start[4] = { 0, 0, 0, 0 };
    for (int i = 0; i < 3 && file[i] != '\0'; i++)
        start[i] = FoldUnit((BYTE)file[i], FALSE);
    for (int d = 0; d < (int)(sizeof(devices) / sizeof(devices[0])); d++) {
        if (strcmp(start, devices[d]) == 0)
            return -1;
    }
    return ascii ? length : 0;
}

/* Whether the listing holds a name of units UTF-16 units. */
static BOOL ListsLength(const FolderListing *listing, int units)
{
    return units < FOLDED_NAME_SIZE && (listing->lengths[units / 8] & (1 << (units % 8))) != 0;
}

/* Releases what a listing holds and makes it empty. */
static void ForgetListing(FolderListing *listing)
{
    BlockFree(listing->names);
    BlockFree((void *)listing->plain);
    BlockFree((void *)listing->uncertain);
    ZeroMemory(listing, sizeof(*listing));
}

/* Adds the folded form of one listed name to the listing. Returns FALSE
   when it cannot be kept: the listing is then not whole. */
static BOOL KeepListedName(FolderListing *listing, const char *name)
{
    char folded[FOLDED_NAME_SIZE];
    if (!FoldName(name, TRUE, folded))
        return FALSE;
    DWORD length = (DWORD)lstrlenA(folded) + 1;
    char *names = (char *)BlockGrow(listing->names, &listing->namesSize, listing->namesUsed + length,
                                    FIRST_NAMES_SIZE);
    if (names == NULL)
        return FALSE;
    listing->names = names;
    CopyMemory(listing->names + listing->namesUsed, folded, length);
    listing->namesUsed += length;
    return TRUE;
}

/* Sorts the listing's names into its plain and its uncertain ones. Returns
   FALSE when memory is short. */
static BOOL IndexListedNames(FolderListing *listing)
{
    int count = 0;
    for (DWORD at = 0; at < listing->namesUsed; at += (DWORD)lstrlenA(listing->names + at) + 1)
        count++;
    DWORD size = (DWORD)(count > 0 ? count : 1) * sizeof(const char *);
    listing->plain = (const char **)BlockAlloc(size);
    listing->uncertain = (const char **)BlockAlloc(size);
    if (listing->plain == NULL || listing->uncertain == NULL)
        return FALSE;
    for (DWORD at = 0; at < listing->namesUsed; at += (DWORD)lstrlenA(listing->names + at) + 1) {
        const char *name = listing->names + at;
        int units = lstrlenA(name);
        listing->lengths[units / 8] |= (BYTE)(1 << (units % 8));
        if (strchr(name, UNKNOWN_UNIT) == NULL)
            listing->plain[listing->plainCount++] = name;
        else
            listing->uncertain[listing->uncertainCount++] = name;
    }
    qsort((void *)listing->plain, listing->plainCount, sizeof(const char *), ComparePointedNames);
    return TRUE;
}

/* Makes listing the one of folder, emptied, as a listing that was tried. */
static void StartListing(FolderListing *listing, const char *folder)
{
    ForgetListing(listing);
    lstrcpynA(listing->folder, folder, sizeof(listing->folder));
    listing->taken = TRUE;
}

/* Lists folder into listing: the folded long and short name of each of its
   entries. A listing that cannot be read to its end is not whole. */
static void ListFolder(FolderListing *listing, const char *folder)
{
    StartListing(listing, folder);
    char pattern[MAX_PATH * 2];
    if (PathInFolder(pattern, sizeof(pattern), folder, "*") == NULL)
        return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    BOOL kept = TRUE;
    do {
        kept = KeepListedName(listing, found.cFileName)
               && (found.cAlternateFileName[0] == '\0' || KeepListedName(listing, found.cAlternateFileName));
    } while (kept && FindNextFileA(search, &found));
    BOOL ended = kept && GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(search);
    listing->whole = ended && IndexListedNames(listing);
}

/* TRUE when folded names a and b may name one entry: as long, and equal
   byte for byte where neither is unknown. */
static BOOL FoldedNamesMayMatch(const char *a, const char *b)
{
    for (; *a != '\0' && *b != '\0'; a++, b++) {
        if (*a != *b && *a != UNKNOWN_UNIT && *b != UNKNOWN_UNIT)
            return FALSE;
    }
    return *a == *b;
}

/* TRUE when one of count folded names may name the entry folded. */
static BOOL AnyMayMatch(const char *const *names, int count, const char *folded)
{
    for (int i = 0; i < count; i++) {
        if (FoldedNamesMayMatch(names[i], folded))
            return TRUE;
    }
    return FALSE;
}

/* FALSE when the listing shows that its folder holds no entry named file;
   TRUE when it may (the system must then be asked). */
static BOOL ListingMayHold(const FolderListing *listing, const char *file)
{
    if (!listing->whole)
        return TRUE;
    int units = PlainEntryUnits(file);
    if (units < 0)
        return TRUE;
    if (units > 0 && !ListsLength(listing, units))
        return FALSE;
    char folded[FOLDED_NAME_SIZE];
    if (!FoldName(file, FALSE, folded))
        return TRUE;
    if (!ListsLength(listing, lstrlenA(folded)))
        return FALSE;
    if (strchr(folded, UNKNOWN_UNIT) != NULL)
        return AnyMayMatch(listing->plain, listing->plainCount, folded)
               || AnyMayMatch(listing->uncertain, listing->uncertainCount, folded);
    const char *key = folded;
    if (bsearch(&key, listing->plain, listing->plainCount, sizeof(const char *), ComparePointedNames) != NULL)
        return TRUE;
    return AnyMayMatch(listing->uncertain, listing->uncertainCount, folded);
}

/* TRUE when folder holds gaugeName in one of its forms, as GaugeIsFound
   asks it of one folder; listing (of that folder, taken when it is of
   another) leaves out the questions it can answer. */
static BOOL FoundInFolder(FolderListing *listing, const char *folder, const char *gaugeName)
{
    if (!listing->taken || strcmp(listing->folder, folder) != 0)
        ListFolder(listing, folder);
    /* the name as FolderHasGaugeForm makes it: its first bytes, then each
       form's extension (this is asked for every entry: no call that the
       system guards is made for it) */
    char file[PANEL_GAUGE_NAME_SIZE + 8];
    size_t length = strlen(gaugeName);
    if (length > PANEL_GAUGE_NAME_SIZE - 1)
        length = PANEL_GAUGE_NAME_SIZE - 1;
    memcpy(file, gaugeName, length);
    for (int form = 0; form < GAUGE_FORMS; form++) {
        const char *extension = GaugeFormExtension(form);
        memcpy(file + length, extension, strlen(extension) + 1);
        if (ListingMayHold(listing, file) && FolderHasGaugeForm(folder, gaugeName, form))
            return TRUE;
    }
    return FALSE;
}

/* The slot of the answer kept for name (of the given hash), or of the free
   slot where it goes. */
static DWORD *AnswerSlot(const GaugeFinder *finder, const char *name, DWORD hash)
{
    for (DWORD slot = hash & finder->slotMask;; slot = (slot + 1) & finder->slotMask) {
        DWORD *at = &finder->slots[slot];
        if (*at == 0)
            return at;
        const KeptAnswer *answer = &finder->answers[*at - 1];
        if (answer->hash == hash && strcmp(answer->name, name) == 0)
            return at;
    }
}

/* Makes room for one more kept answer: the block of answers and, at half
   full, a table of twice the slots. Returns FALSE when memory is short. */
static BOOL RoomForAnswer(GaugeFinder *finder)
{
    DWORD needed = (DWORD)(finder->answerCount + 1) * sizeof(KeptAnswer);
    KeptAnswer *answers = (KeptAnswer *)BlockGrow(finder->answers, &finder->answersSize, needed,
                                                  FIRST_ANSWERS * sizeof(KeptAnswer));
    if (answers == NULL)
        return FALSE;
    finder->answers = answers;
    if (finder->slots != NULL && (DWORD)(finder->answerCount + 1) * 2 <= finder->slotMask + 1)
        return TRUE;
    DWORD count = finder->slots == NULL ? FIRST_ANSWERS * 2 : (finder->slotMask + 1) * 2;
    DWORD *slots = (DWORD *)BlockAlloc(count * sizeof(DWORD));
    if (slots == NULL)
        return FALSE;
    BlockFree(finder->slots);
    finder->slots = slots;
    finder->slotMask = count - 1;
    for (int i = 0; i < finder->answerCount; i++)
        *AnswerSlot(finder, finder->answers[i].name, finder->answers[i].hash) = (DWORD)i + 1;
    return TRUE;
}

/* TRUE when the finder's gauges folder holds gaugeName in one of its
   forms: the answer kept for the name, or found and kept. A name too long
   for a kept answer is not kept, nor one that memory has no room for. */
static BOOL FoundInGaugesFolder(GaugeFinder *finder, const char *gaugeName)
{
    DWORD hash = HashNameBytes(gaugeName);
    if (finder->slots != NULL) {
        DWORD *slot = AnswerSlot(finder, gaugeName, hash);
        if (*slot != 0)
            return finder->answers[*slot - 1].found;
    }
    BOOL found = FoundInFolder(&finder->gauges, finder->gaugesFolder, gaugeName);
    if (lstrlenA(gaugeName) >= PANEL_GAUGE_NAME_SIZE || !RoomForAnswer(finder))
        return found;
    KeptAnswer *answer = &finder->answers[finder->answerCount];
    lstrcpynA(answer->name, gaugeName, sizeof(answer->name));
    answer->hash = hash;
    answer->found = found;
    finder->answerCount++;
    *AnswerSlot(finder, answer->name, hash) = (DWORD)finder->answerCount;
    return found;
}

/* Takes the listing of folder as a walk read it (names: the long and short
   names of its entries, each NUL-ended, length bytes; whole: read to its
   end) for the panel files in folder that are asked for next, so that the
   finder need not list the folder again. */
void KeepFolderListing(GaugeFinder *finder, const char *folder, const char *names, DWORD length, BOOL whole)
{
    if (finder == NULL)
        return;
    /* the folder as GaugeIsFound makes it from a panel file's path in it */
    char key[MAX_PATH * 2];
    if (PathInFolder(key, sizeof(key), folder, "") == NULL)
        return;
    FolderListing *listing = &finder->panel;
    StartListing(listing, key);
    BOOL kept = whole;
    for (DWORD at = 0; kept && at < length; at += (DWORD)lstrlenA(names + at) + 1)
        kept = KeepListedName(listing, names + at);
    listing->whole = kept && IndexListedNames(listing);
}

/* Makes a finder for one reading of the panels of the simulator whose
   gauges folder is gaugesFolder (null or "" for none). Returns null when
   memory is short; FindGauge then asks as GaugeIsFound does. */
GaugeFinder *CreateGaugeFinder(const char *gaugesFolder)
{
    GaugeFinder *finder = (GaugeFinder *)BlockAlloc(sizeof(GaugeFinder));
    if (finder == NULL)
        return NULL;
    lstrcpynA(finder->gaugesFolder, gaugesFolder != NULL ? gaugesFolder : "", sizeof(finder->gaugesFolder));
    return finder;
}

/* Answers what GaugeIsFound(panelPath, gaugesFolder, gaugeName) answers,
   through the finder (null: none) when it was made for that gauges folder
   (see the note at the top), else by GaugeIsFound itself. */
BOOL FindGauge(GaugeFinder *finder, const char *panelPath, const char *gaugesFolder, const char *gaugeName)
{
    if (finder == NULL || strcmp(finder->gaugesFolder, gaugesFolder != NULL ? gaugesFolder : "") != 0)
        return GaugeIsFound(panelPath, gaugesFolder, gaugeName);
    if (gaugeName[0] == '\0')
        return FALSE;
    /* the entries of one panel file come one after another */
    if (strcmp(finder->panelPath, panelPath) != 0) {
        lstrcpynA(finder->panelPath, panelPath, sizeof(finder->panelPath));
        lstrcpynA(finder->panelFolder, panelPath, sizeof(finder->panelFolder));
        ParentDirectory(finder->panelFolder);
    }
    if (finder->panelFolder[0] != '\0' && FoundInFolder(&finder->panel, finder->panelFolder, gaugeName))
        return TRUE;
    return finder->gaugesFolder[0] != '\0' && FoundInGaugesFolder(finder, gaugeName);
}

/* Answers what GaugeIsFoundIn(panelPath, gaugesFolder, moreFolders,
   gaugeName) answers: FindGauge's answer, else whether one of moreFolders
   (the add-on packages' gauges folders; null for none) holds the gauge. */
BOOL FindGaugeIn(GaugeFinder *finder, const char *panelPath, const char *gaugesFolder, const PathList *moreFolders,
                 const char *gaugeName)
{
    if (FindGauge(finder, panelPath, gaugesFolder, gaugeName))
        return TRUE;
    if (gaugeName[0] == '\0')
        return FALSE;
    for (const char *folder = moreFolders != NULL ? PathListFirst(moreFolders) : NULL; folder != NULL;
         folder = PathListNext(moreFolders, folder)) {
        if (FolderHasAnyGauge(folder, gaugeName))
            return TRUE;
    }
    return FALSE;
}

/* Releases a finder and all it keeps; null is passed over. */
void FreeGaugeFinder(GaugeFinder *finder)
{
    if (finder == NULL)
        return;
    ForgetListing(&finder->gauges);
    ForgetListing(&finder->panel);
    BlockFree(finder->answers);
    BlockFree(finder->slots);
    BlockFree(finder);
}
