/* An index over a set of names (a StringSet ordered by CompareNames whose
   items begin with their NUL-ended name) that answers exactly what SetFind
   answers, at a cost that does not grow with the set: a name that is in the
   set byte for byte costs no comparison at all, any other name one sort key
   of the locale and at most two comparisons. The index describes the set as
   it was when it was built: rebuild it after the set changes, and free it
   before the set is cleared. */
#ifndef VELMORA_NAME_INDEX_H
#define VELMORA_NAME_INDEX_H

#include <windows.h>

#include "support/string_set.h"

struct NameIndex;

NameIndex *NameIndexBuild(StringSet *set);
void *NameIndexFind(const NameIndex *index, const char *name);
void NameIndexFree(NameIndex *index);
DWORD HashNameBytes(const char *name);

#endif
