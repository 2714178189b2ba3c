/* Kill: removing the unused gauges to the Recycle Bin or the moved folder. */
#ifndef VELMORA_REMOVAL_H
#define VELMORA_REMOVAL_H

#include <windows.h>
#include <shellapi.h>

enum { KILL_ERASE = 0, KILL_MOVE = 1 };

void RemoveUnusedGauges(HWND listView, HWND statusLine, int method);

#endif
