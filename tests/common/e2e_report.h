/* Reading the Report's controls of another process (velmora.exe). */
#ifndef VELMORA_E2E_REPORT_H
#define VELMORA_E2E_REPORT_H

#include <windows.h>

#include <string>

/* Adds one line of a tree outline to out: two blanks per level, the text,
   "[image/selected]" and, for an item with children, "+" when it is
   expanded or "-" when collapsed. */
void AppendOutlineLine(std::string &out, int depth, const char *text, int image, int selectedImage,
                       bool hasChildren, bool expanded);
/* The Report dialog (caption "Report", with the tree) of process processId,
   or null. */
HWND FindReportWindow(DWORD processId);
/* The outline of a tree view of another process, one AppendOutlineLine per
   item, each followed by its children. Items are read through a buffer in
   the tree's own process. Empty when that cannot be had. */
std::string RemoteTreeOutline(HWND tree);

#endif
