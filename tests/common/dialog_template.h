/* Checks of a dialog template as the dialog manager builds it in this
   process: the dialog's caption, size and font, and its controls in
   template order, shared by the tests of the program's dialogs. */
#ifndef VELMORA_DIALOG_TEMPLATE_H
#define VELMORA_DIALOG_TEMPLATE_H

#include <windows.h>

#include <string>

/* A dialog procedure that keeps the template's own texts. */
INT_PTR CALLBACK TemplateOnly(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/* The window's text read with GetWindowTextA (at most 511 characters). */
std::string TextOf(HWND window);

/* For a flag that a control may carry or not. */
enum { TEMPLATE_ANY = -1 };

/* One control as its template gives it; places in dialog units. */
struct TemplateControl {
    const char *name;
    const char *className;
    int id;
    const char *text; /* NULL: an icon */
    int x, y, width, height;
    DWORD typeMask, type;
    DWORD required;   /* further style bits that must be on */
    DWORD forbidden;  /* style bits that must be off */
    int tabStop;      /* 1, 0 or TEMPLATE_ANY */
    int group;        /* 1, 0 or TEMPLATE_ANY */
    int clientEdge;   /* 1, 0 or TEMPLATE_ANY */
    int hidden = 0;   /* 1: the template hides it until the code shows it */
};

/* Checks the dialog's caption, its client size (dialog units) and its
   8-point "MS Sans Serif" font. */
void CheckDialogFrame(HWND dialog, const char *caption, int width, int height);

/* Checks the dialog's children, in order, against the count controls. */
void CheckTemplateControls(HWND dialog, const TemplateControl *controls, size_t count);

#endif
