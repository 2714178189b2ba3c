/* Driving the context menus and the Save As dialog of another process
   (velmora.exe) as a user's keys drive them. */
#ifndef VELMORA_E2E_MENU_H
#define VELMORA_E2E_MENU_H

#include <windows.h>

#include <string>

/* The visible popup menu of processId (a window of class "#32768"), or
   null. */
HWND FindProcessMenu(DWORD processId);
/* Asks window for the context menu of its child target as Shift+F10 asks
   (WM_CONTEXTMENU at -1, -1: the menu of target's focused or selected
   row or item), waits for the menu and chooses its item number choice
   (from 0) with the arrow keys and Enter. Returns false when no menu
   appeared. */
bool ChooseContextMenuItem(HWND window, HWND target, int choice);
/* Selects the item of the Report's tree (of another process) under its
   root whose text is title. Returns false when there is none. */
bool SelectTreeAircraft(HWND tree, const std::string &title);
/* Waits for the Save As dialog of processId, types path as its file name
   and presses Save. Returns false when no dialog appeared. */
bool SaveAsInDialog(DWORD processId, const std::string &path);

#endif
