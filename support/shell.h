/* What every window of the program shares: the program's module, from which
   each template, icon and image is loaded, and context help from velmora.chm
   beside the program. */
#ifndef VELMORA_SHELL_H
#define VELMORA_SHELL_H

#include <windows.h>

/* The program's module; set by start-up before the first dialog box. */
extern HINSTANCE g_instance;
/* Full path of velmora.chm beside the program; empty while it is not known,
   and then help does nothing. */
extern char g_helpFilePath[1024];

void ShowHelpContext(HWND window, DWORD context);

#endif
