/* Counting the gauge entries of the aircraft's panel files against the
   gauge catalogue. */
#ifndef VELMORA_PANEL_COUNT_H
#define VELMORA_PANEL_COUNT_H

#include <windows.h>

void ScanAircraftFolder(HWND statusLine, const char *folder);
void CountPanelFile(const char *panelPath);
void CountWindowSection(const char *section, const char *panelPath);
char *PathInFolder(char *out, int outSize, const char *folder, const char *name);
char *FirstRun(char *text, char separator);

#endif
