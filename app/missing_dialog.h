/* The Missing gauges window: every gauge name that a panel entry uses and
   that the simulator finds nowhere it looks, with the number of entries in
   which it is missing and the aircraft whose panels hold them; a row's
   entries open in the Used-by window. */
#ifndef VELMORA_MISSING_DIALOG_H
#define VELMORA_MISSING_DIALOG_H

#include <windows.h>

INT_PTR ShowMissingGauges(HWND owner);
INT_PTR CALLBACK MissingDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
