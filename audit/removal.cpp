#include "audit/removal.h"

/* Placeholder until gauge removal lands. */
void RemoveUnusedGauges(HWND listView, HWND statusLine, int method)
{
    (void)listView;
    (void)statusLine;
    (void)method;
}
