#include "support/name_index.h"

#include <string.h>

#include "support/memory.h"

/* Why NameIndexFind answers exactly what SetFind(set, name) answers.

   The set's comparison (CompareNames, lstrcmpA in the thread's locale) is a
   total order on names that depends on nothing but the bytes of its two
   arguments while the index lives; SetFind relies on the same. The index
   holds the set's items e[0] < e[1] < ... < e[n-1] in ascending order, as
   the in-order walk gives them, so no two of them compare equal.

   1. A name whose bytes are those of an item e[i]: every comparison SetFind
      makes for it gives what it gives for e[i] itself, so SetFind returns
      what it returns for e[i], which is e[i]. The byte table answers these
      without a single comparison.

   2. Any other name: the locale's sort key of the name is placed among the
      items' sort keys by binary search on the key bytes, which calls no
      comparison. That place p is only a guess; the answer comes from at
      most two comparisons with the set's own comparison function:
      - the name compares equal to e[p] (or to e[p-1]): no other item can
        compare equal to it, so SetFind returns that item;
      - the name sorts after e[p-1] (or p is 0) and before e[p] (or p is n):
        it lies strictly between two neighbours of the order, so it equals
        no item and SetFind returns null;
      - anything else means the sort keys did not order this name as the
        comparison does: the set's own search answers, SetFind itself.
   So sort keys never decide a result, they only save comparisons: a name
   that lstrcmpA calls equal to an item without having its bytes (ligatures
   such as "ae" and U+00E6, characters the locale ignores such as the soft
   hyphen, byte sequences the code page cannot convert) is found even if its
   sort key should differ from the item's. Where the locale's sort keys
   order names as lstrcmpA does, as they are made to, a lookup of a name
   outside the byte table costs one LCMapStringA and one comparison when the
   name is found, two when it is absent; the set's size only adds steps of
   the binary search over key bytes. */

/* Room for the sort key of one name; a name whose key does not fit gets
   none and is answered by the set's own search. */
#define NAME_KEY_SIZE 4096

/* Sort keys as lstrcmpA compares: the thread's locale, no flags, the text
   converted from the ANSI code page. */
#define NAME_KEY_FLAGS (LCMAP_SORTKEY | LOCALE_USE_CP_ACP)

struct NameEntry {
    const char *name;       /* the item, whose first bytes are its name */
    DWORD hash;             /* of the name's bytes */
    DWORD keyOffset;        /* of its sort key in the key pool */
    DWORD keyLength;        /* 0 when the name has no sort key */
};

struct NameIndex {
    StringSet *set;
    int count;
    NameEntry *entries;     /* count entries, in the set's ascending order */
    DWORD *slots;           /* slotMask + 1 slots: entry number + 1, 0 free */
    DWORD slotMask;
    BYTE *keys;             /* the entries' sort keys, one after another */
};

/* State of one build while the set's walk hands over the items. */
struct NameIndexBuilder {
    NameIndex *index;
    int capacity;           /* entries allocated */
    DWORD keysSize;         /* bytes allocated for keys */
    DWORD keysUsed;
    BOOL failed;
};

/* FNV-1a hash of a name's bytes, without its NUL. */
DWORD HashNameBytes(const char *name)
{
    DWORD hash = 2166136261u;
    for (const BYTE *p = (const BYTE *)name; *p != 0; p++)
        hash = (hash ^ *p) * 16777619u;
    return hash;
}

/* Writes the locale's sort key of name into key (size bytes); returns its
   length, or 0 when there is none (the key does not fit, or the locale
   cannot make one). */
static DWORD SortKeyOf(const char *name, BYTE *key, int size)
{
    int length = LCMapStringA(GetThreadLocale(), NAME_KEY_FLAGS, name, -1, (char *)key, size);
    return length > 0 ? (DWORD)length : 0;
}

/* Orders two sort keys as the locale orders their names: byte by byte, a
   key that is a prefix of the other first. */
static int CompareKeys(const BYTE *a, DWORD aLength, const BYTE *b, DWORD bLength)
{
    int order = memcmp(a, b, aLength < bLength ? aLength : bLength);
    if (order != 0)
        return order;
    return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

/* Makes room for length more key bytes; FALSE when memory is short. */
static BOOL ReserveKeyBytes(NameIndexBuilder *builder, DWORD length)
{
    if (builder->keysUsed + length <= builder->keysSize)
        return TRUE;
    DWORD size = builder->keysSize;
    while (size < builder->keysUsed + length) {
        if (size > 0x40000000u)
            return FALSE;
        size *= 2;
    }
    BYTE *keys = (BYTE *)BlockResize(builder->index->keys, size);
    if (keys == NULL)
        return FALSE;
    builder->index->keys = keys;
    builder->keysSize = size;
    return TRUE;
}

/* Walk callback of the build: appends one item, in ascending order, with its
   hash and sort key, and enters it in the byte table. */
static void AddEntry(void *context, void *item)
{
    NameIndexBuilder *builder = (NameIndexBuilder *)context;
    NameIndex *index = builder->index;
    if (builder->failed || index->count >= builder->capacity) {
        builder->failed = TRUE;
        return;
    }
    BYTE key[NAME_KEY_SIZE];
    DWORD keyLength = SortKeyOf((const char *)item, key, sizeof(key));
    if (!ReserveKeyBytes(builder, keyLength)) {
        builder->failed = TRUE;
        return;
    }
    NameEntry *entry = &index->entries[index->count];
    entry->name = (const char *)item;
    entry->hash = HashNameBytes(entry->name);
    entry->keyOffset = builder->keysUsed;
    entry->keyLength = keyLength;
    CopyMemory(index->keys + builder->keysUsed, key, keyLength);
    builder->keysUsed += keyLength;

    DWORD slot = entry->hash & index->slotMask;
    while (index->slots[slot] != 0)
        slot = (slot + 1) & index->slotMask;
    index->count++;
    index->slots[slot] = (DWORD)index->count;
}

/* Builds the index of every item of set, which must stay unchanged while the
   index is used. Returns null when memory is short (or set is null); the
   caller then looks names up with SetFind. Walks the set: not to be called
   from inside another SetWalk. */
NameIndex *NameIndexBuild(StringSet *set)
{
    if (set == NULL || set->count < 0 || set->count > 0x1000000)
        return NULL;
    DWORD slotCount = 16;
    while (slotCount < 2 * (DWORD)set->count)
        slotCount *= 2;
    DWORD size = sizeof(NameIndex) + (DWORD)set->count * sizeof(NameEntry) + slotCount * sizeof(DWORD);
    NameIndex *index = (NameIndex *)BlockAlloc(size);
    if (index == NULL)
        return NULL;
    index->set = set;
    index->count = 0;
    index->entries = (NameEntry *)(index + 1);
    index->slots = (DWORD *)(index->entries + set->count);
    index->slotMask = slotCount - 1;

    NameIndexBuilder builder;
    builder.index = index;
    builder.capacity = set->count;
    builder.keysSize = 64 + 32 * (DWORD)set->count;
    builder.keysUsed = 0;
    builder.failed = FALSE;
    index->keys = (BYTE *)BlockAlloc(builder.keysSize);
    if (index->keys == NULL) {
        BlockFree(index);
        return NULL;
    }
    SetWalk(set, SET_INORDER, AddEntry, &builder);
    if (builder.failed || index->count != set->count) {
        NameIndexFree(index);
        return NULL;
    }
    return index;
}

/* Releases an index; the set and its items are untouched. */
void NameIndexFree(NameIndex *index)
{
    if (index == NULL)
        return;
    BlockFree(index->keys);
    BlockFree(index);
}

/* The item whose name has exactly the bytes of name, or null. */
static void *FindSameBytes(const NameIndex *index, const char *name)
{
    DWORD hash = HashNameBytes(name);
    for (DWORD slot = hash & index->slotMask; index->slots[slot] != 0;
         slot = (slot + 1) & index->slotMask) {
        const NameEntry *entry = &index->entries[index->slots[slot] - 1];
        if (entry->hash == hash && strcmp(entry->name, name) == 0)
            return (void *)entry->name;
    }
    return NULL;
}

/* The first entry whose sort key does not sort before key (count when
   none): where the locale would place the name among the items. */
static int KeyPlace(const NameIndex *index, const BYTE *key, DWORD keyLength)
{
    int low = 0;
    int high = index->count;
    while (low < high) {
        int middle = low + (high - low) / 2;
        const NameEntry *entry = &index->entries[middle];
        if (CompareKeys(index->keys + entry->keyOffset, entry->keyLength, key, keyLength) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

/* Returns the item that the set's comparison calls equal to name, or null:
   exactly what SetFind on the indexed set returns (see the top of this
   file), at a cost that does not grow with the set. */
void *NameIndexFind(const NameIndex *index, const char *name)
{
    void *same = FindSameBytes(index, name);
    if (same != NULL)
        return same;
    if (index->count == 0)
        return NULL;
    BYTE key[NAME_KEY_SIZE];
    DWORD keyLength = SortKeyOf(name, key, sizeof(key));
    if (keyLength == 0)
        return SetFind(index->set, name);

    SetCompare compare = index->set->compare;
    int place = KeyPlace(index, key, keyLength);
    if (place < index->count) {
        const char *after = index->entries[place].name;
        int order = compare(name, after);
        if (order == 0)
            return (void *)after;
        if (order > 0)
            return SetFind(index->set, name);
    }
    if (place > 0) {
        const char *before = index->entries[place - 1].name;
        int order = compare(name, before);
        if (order == 0)
            return (void *)before;
        if (order < 0)
            return SetFind(index->set, name);
    }
    return NULL;
}
