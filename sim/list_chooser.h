/* The chooser of every installed simulator: when more than FS2002 and
   FS2004 can be chosen from, a list of the installed simulators, each with
   its install folder, the one chosen last selected. */
#ifndef VELMORA_LIST_CHOOSER_H
#define VELMORA_LIST_CHOOSER_H

#include <windows.h>

#include "sim/simulator.h"

/* The setting (in velmora.ini's [Settings]) that keeps the kind of the
   simulator last chosen in this chooser. */
#define LAST_SIMULATOR_SETTING "LastSimulator"

INT_PTR ShowListChooser(HWND owner, const SimulatorInstalls *installs);
INT_PTR CALLBACK ListChooserDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
