#include "app/about.h"

/* Placeholder until the About box lands. */
INT_PTR ShowAbout(HWND owner)
{
    (void)owner;
    return 0;
}
