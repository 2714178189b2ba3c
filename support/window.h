/* Window placement helpers. */
#ifndef VELMORA_WINDOW_H
#define VELMORA_WINDOW_H

#include <windows.h>

void CenterWindow(HWND window);

#endif
