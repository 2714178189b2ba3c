/* Driving the program's modal windows in this process: while an action
   runs (a window's launcher, a command, a posted click), a hook sees each
   dialog once its initialisation has returned (message boxes and the Save
   As dialog too; a window that reads on a worker once its list is filled)
   and hands it to the test, and chooses an item of each
   context menu that opens, with the keys a user presses. */
#ifndef VELMORA_DIALOG_SCRIPT_H
#define VELMORA_DIALOG_SCRIPT_H

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

/* A context menu that was shown: its items as (id, text). */
typedef std::vector<std::pair<UINT, std::string>> MenuItems;

struct DialogScript {
    /* called for each dialog, which it reads and asks to close (by
       posting: the dialog runs on when it returns) */
    std::function<void(HWND dialog)> onDialog;
    /* the item to choose (from 0) in each context menu in turn; -1, or
       none left, dismisses it with Esc */
    std::vector<int> menuChoices;
    std::vector<MenuItems> menus;       /* every menu shown */
    std::vector<std::string> dialogs;   /* the caption of every dialog seen */
    HHOOK hook = NULL;
};

/* Runs act with the script's hook in this thread. A dialog that the script
   did not end within 20 s is ended with 99. */
void RunScripted(DialogScript &script, const std::function<void()> &act);
/* Types path into the Save As dialog as its file name and presses Save. */
void AnswerSaveAs(HWND dialog, const std::string &path);
/* The middle of row's label in a list view, in screen coordinates. */
POINT ListRowPoint(HWND listView, int row);
/* The rows of a list view, each as its cells joined with " | ". */
std::vector<std::string> ListLines(HWND listView, int columns);
/* The column headers of a list view, "<none>" past the last. */
std::vector<std::string> ListHeaders(HWND listView, int columns);

#endif
