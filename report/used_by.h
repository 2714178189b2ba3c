/* Which panel entries use one gauge: every gauge entry of the panel files
   that the counting credits to the gauge's catalogue record, read afresh
   from the disk, each with its panel file, its window and the aircraft
   variations whose panel that file is. */
#ifndef VELMORA_USED_BY_H
#define VELMORA_USED_BY_H

#include <windows.h>

#include "support/string_set.h"
#include "support/work_progress.h"

/* Size of a window's text and of an entry's value (79 characters each, as
   the counting and the Report read them). */
#define USED_BY_TEXT_SIZE 80
/* Size of a panel file's key: its full path, upper-cased. */
#define USED_BY_KEY_SIZE 1024

/* One panel file that holds entries of the gauge, with the titles of the
   variations whose panel it is. */
struct UsedByPanel {
    char key[USED_BY_KEY_SIZE];     /* first field: the item's key in the set;
                                       equal for the names that the file
                                       system takes for one file */
    char path[MAX_PATH];            /* the full path, as the walk found it */
    int relative;                   /* offset in path of the part below the
                                       aircraft folder, or a later
                                       simulator's install folder; 0 for a
                                       file of a container elsewhere */
    char *aircraft;                 /* block of the titles joined with "; ";
                                       null while there are none */
    DWORD aircraftLength;
    DWORD aircraftSize;
};

/* One gauge entry that uses the gauge. */
struct UsedByRow {
    UsedByPanel *panel;
    char window[USED_BY_TEXT_SIZE]; /* the window's title (its section's name
                                       when it has none), or the virtual
                                       cockpit section's name */
    char entry[USED_BY_TEXT_SIZE];  /* the entry's value as read */
};

/* The rows of one gauge, in the order the counting meets them. */
struct UsedByList {
    UsedByRow *rows;                /* block of rowCapacity rows, or null */
    int rowCount;
    int rowCapacity;
    StringSet *panels;              /* UsedByPanel items by key */
};

int GatherUsedBy(UsedByList *list, const char *gaugeName);
int GatherUsedByWith(UsedByList *list, const char *gaugeName, WorkProgress *progress);
void FreeUsedBy(UsedByList *list);
const char *UsedByPanelFile(const UsedByRow *row);
const char *UsedByAircraft(const UsedByRow *row);
BOOL MakePanelKey(const char *path, char *key, DWORD size);

#endif
