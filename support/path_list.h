/* A list of folders, each named once: the full paths, in the order they
   were added, kept NUL-ended one after the other in one memory block (an
   empty name after the last). A folder added again, under any spelling that
   the file system takes for the same folder, is not added twice. */
#ifndef VELMORA_PATH_LIST_H
#define VELMORA_PATH_LIST_H

#include <windows.h>

struct PathList {
    char *block;        /* null while the list is empty */
    DWORD used;         /* bytes of the names with their NULs */
    DWORD size;
    int count;
};

/* What PathListAdd did. */
enum { PATH_LIST_NO_MEMORY = -1, PATH_LIST_KNOWN = 0, PATH_LIST_ADDED = 1 };

int PathListAdd(PathList *list, const char *path);
BOOL PathListHas(const PathList *list, const char *path);
const char *PathListFirst(const PathList *list);
const char *PathListNext(const PathList *list, const char *path);
void PathListFree(PathList *list);

#endif
