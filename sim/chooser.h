/* Choosing the simulator to audit: the only one installed, or the user's
   pick in the chooser when FS2002 and FS2004 are both installed (or in the
   list chooser, sim/list_chooser, when others are). */
#ifndef VELMORA_CHOOSER_H
#define VELMORA_CHOOSER_H

#include <windows.h>

#include "sim/simulator.h"

SimulatorKind ChooseSimulator(HWND owner);
INT_PTR ShowChooser(HWND owner);
INT_PTR CALLBACK ChooserDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
