/* Reading the Report's tree of another process (velmora.exe), beyond what
   common/e2e.h reads: the selected image and the expanded state. */
#ifndef VELMORA_E2E_REPORT_H
#define VELMORA_E2E_REPORT_H

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

/* Adds one line of a tree outline to out: two blanks per level, the text,
   "[image/selected]" and, for an item with children, "+" when it is
   expanded or "-" when collapsed. */
void AppendOutlineLine(std::string &out, int depth, const char *text, int image, int selectedImage,
                       bool hasChildren, bool expanded);
/* Reads the selected image and the expanded state of an item of a tree view
   of another process, through a record in that process. Returns false when
   it cannot. */
bool TreeItemLook(HWND treeView, HTREEITEM item, int *selectedImage, bool *expanded);
/* The outline of a tree view of another process, one AppendOutlineLine per
   item, each followed by its children. */
std::string RemoteTreeOutline(HWND treeView);

#endif
