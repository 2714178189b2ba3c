/* Finding many gauges at once: a reading that asks where the gauges of
   every panel entry are (the Missing gauges window, a saved Report) gets
   exactly the answers of GaugeIsFound, with far fewer questions to the file
   system: the gauges folder's answers are kept for each name, and a name
   that no entry of a folder's listing could be is known to be absent
   without asking for it; a reading that walks the folders may hand the
   finder each folder's listing as the walk read it. A finder serves one
   reading and one gauges folder: what it keeps is the disk as it was while
   it was asked. */
#ifndef VELMORA_GAUGE_FINDER_H
#define VELMORA_GAUGE_FINDER_H

#include <windows.h>

#include "support/path_list.h"

struct GaugeFinder;

GaugeFinder *CreateGaugeFinder(const char *gaugesFolder);
BOOL FindGauge(GaugeFinder *finder, const char *panelPath, const char *gaugesFolder, const char *gaugeName);
BOOL FindGaugeIn(GaugeFinder *finder, const char *panelPath, const char *gaugesFolder, const PathList *moreFolders,
                 const char *gaugeName);
void KeepFolderListing(GaugeFinder *finder, const char *folder, const char *names, DWORD length, BOOL whole);
void FreeGaugeFinder(GaugeFinder *finder);

#endif
