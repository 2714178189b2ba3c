/* Counting the gauge entries of the aircraft's panel files against the
   gauge catalogue. */
#ifndef VELMORA_PANEL_COUNT_H
#define VELMORA_PANEL_COUNT_H

#include <windows.h>

#include "support/profile.h"

#define WINDOW_TITLES_SECTION "Window Titles"

/* One gauge entry of a panel window as the counting reads it. */
struct PanelEntry {
    const char *panelPath;
    const ProfileFile *profile;     /* the panel file, open */
    const char *section;            /* the window's section: a key of "Window
                                       Titles", or a virtual cockpit section's
                                       name as the file writes it */
    BOOL virtualCockpit;            /* a virtual cockpit that "Window Titles"
                                       does not list */
    const char *value;              /* the entry's value as read, case kept */
    const char *gaugeName;          /* the gauge it names: first field, cut at
                                       "!", lower-cased */
};

typedef void (*PanelEntryVisitor)(void *context, const PanelEntry *entry);

void ScanAircraftFolder(HWND statusLine, const char *folder);
void CountPanelFile(const char *panelPath);
void WalkPanelFiles(HWND statusLine, const char *folder, PanelEntryVisitor visit, void *context);
void VisitPanelFile(const char *panelPath, PanelEntryVisitor visit, void *context);
BOOL IsVirtualCockpitName(const char *name);
char *ReadVirtualCockpits(const ProfileFile *profile, const char *windowTitles, const char *panelPath);
char *PathInFolder(char *out, int outSize, const char *folder, const char *name);
char *FirstRun(char *text, char separator);

#endif
