/* The Used-by window: every panel entry that uses one gauge (or, for a
   missing gauge, every entry in which it is missing), with its panel file,
   its window and the aircraft whose panel that file is. */
#ifndef VELMORA_USED_BY_DIALOG_H
#define VELMORA_USED_BY_DIALOG_H

#include <windows.h>

#include "report/used_by.h"

/* What the window shows: the gauge's name and its rows. */
struct UsedByView {
    const char *gaugeName;
    const UsedByList *list;
};

INT_PTR ShowUsedBy(HWND owner, const char *gaugeName);
INT_PTR ShowMissingUsedBy(HWND owner, const char *gaugeName);
INT_PTR CALLBACK UsedByDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
