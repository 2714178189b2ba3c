/* Context help from velmora.chm beside the program. */
#ifndef VELMORA_HELP_H
#define VELMORA_HELP_H

#include <windows.h>

void ShowHelpContext(HWND window, DWORD context);

#endif
