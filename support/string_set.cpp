#include "support/string_set.h"

/* Placeholder until the ordered set lands. */
void *SetFind(StringSet *set, const void *key)
{
    (void)set;
    (void)key;
    return NULL;
}
