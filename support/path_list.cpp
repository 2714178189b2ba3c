#include "support/path_list.h"

#include <string.h>

#include "support/memory.h"
#include "support/paths.h"

/* Bytes the block first has room for; it doubles from there. */
#define FIRST_LIST_SIZE 4096
/* Size of a folder's key (see MakePathKey). */
#define PATH_KEY_SIZE (MAX_PATH * 4)

/* TRUE when the list holds a folder whose key is key. Keys are compared
   byte for byte: lstrcmpA calls some different names equal. */
static BOOL HasKey(const PathList *list, const char *key)
{
    for (const char *entry = PathListFirst(list); entry != NULL; entry = PathListNext(list, entry)) {
        char other[PATH_KEY_SIZE];
        if (MakePathKey(entry, other, sizeof(other)) && strcmp(other, key) == 0)
            return TRUE;
    }
    return FALSE;
}

/* TRUE when the list holds the folder path, under any spelling. */
BOOL PathListHas(const PathList *list, const char *path)
{
    char key[PATH_KEY_SIZE];
    return MakePathKey(path, key, sizeof(key)) && HasKey(list, key);
}

/* Adds path at the end of the list unless the list holds that folder
   already. Returns PATH_LIST_ADDED, PATH_LIST_KNOWN, or PATH_LIST_NO_MEMORY
   when the block cannot grow (the list is as it was) or the path is too long
   to be told from others. */
int PathListAdd(PathList *list, const char *path)
{
    char key[PATH_KEY_SIZE];
    if (!MakePathKey(path, key, sizeof(key)))
        return PATH_LIST_NO_MEMORY;
    if (HasKey(list, key))
        return PATH_LIST_KNOWN;
    DWORD length = (DWORD)lstrlenA(path) + 1;
    /* room for the name and the empty one after it */
    if (list->used + length + 1 > list->size) {
        DWORD size = (list->size == 0 ? FIRST_LIST_SIZE : list->size * 2) + length;
        char *grown = (char *)(list->block == NULL ? BlockAlloc(size) : BlockResize(list->block, size));
        if (grown == NULL)
            return PATH_LIST_NO_MEMORY;
        list->block = grown;
        list->size = size;
    }
    CopyMemory(list->block + list->used, path, length);
    list->used += length;
    list->block[list->used] = '\0';
    list->count++;
    return PATH_LIST_ADDED;
}

/* The first folder of the list, or null when it is empty. */
const char *PathListFirst(const PathList *list)
{
    return list->count > 0 ? list->block : NULL;
}

/* The folder after path (one of the list's), or null after the last. */
const char *PathListNext(const PathList *list, const char *path)
{
    const char *next = path + lstrlenA(path) + 1;
    return next < list->block + list->used ? next : NULL;
}

/* Releases the list's block; the list is empty after. */
void PathListFree(PathList *list)
{
    BlockFree(list->block);
    ZeroMemory(list, sizeof(*list));
}
