/* The About box. */
#ifndef VELMORA_ABOUT_H
#define VELMORA_ABOUT_H

#include <windows.h>

INT_PTR ShowAbout(HWND owner);

#endif
