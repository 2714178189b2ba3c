/* The program's entry and its main window: the gauge list, the status line,
   the kill options and the commands. */
#ifndef VELMORA_MAIN_WINDOW_H
#define VELMORA_MAIN_WINDOW_H

#include <windows.h>

#include "sim/simulator.h"
#include "support/settings.h"
#include "support/shell.h"

INT_PTR OpenMainWindow(SimulatorKind kind);
INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SetMainTitle(HWND window, char *text, SimulatorKind kind);
int RunVelmora(HINSTANCE instance);

#endif
