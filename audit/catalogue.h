/* The gauge catalogue and the audit scan that rebuilds it and the list. */
#ifndef VELMORA_CATALOGUE_H
#define VELMORA_CATALOGUE_H

#include <windows.h>

#include "support/string_set.h"

/* One gauge file of the simulator; name is the first field, so a record can
   stand wherever a name is expected. */
struct GaugeRecord {
    char name[256];
    int useCount;
};

extern StringSet *g_gaugeSet;
extern StringSet *g_exclusionSet;

/* What the last scan could not read. A scan that missed anything that might
   name a gauge is incomplete: its counts may be too low, so Kill removes
   nothing after it. The first gap found is kept, with its path. */
enum ScanGapKind {
    SCAN_COMPLETE = 0,
    SCAN_GAP_EXCLUSION,     /* exclude.lst exists but could not be read in full */
    SCAN_GAP_PANEL,         /* a panel.cfg was found but could not be read */
    SCAN_GAP_FOLDER,        /* a folder could not be listed */
    SCAN_GAP_PATH,          /* a path too long for a buffer or the system's limit */
    SCAN_GAP_LIST           /* a key listing or an entry too long to be read whole */
};

struct ScanGap {
    int kind;               /* a ScanGapKind */
    char path[1024];        /* the first path that could not be read, cut to fit */
};

extern ScanGap g_scanGap;

/* The status line after a scan that could not read everything. */
#define SCAN_INCOMPLETE_STATUS "Ready - incomplete: not everything could be read"

void ResetScanGap(void);
void NoteScanGap(int kind, const char *path);
const char *ScanGapReason(int kind);

void CreateAuditSets(void);
void DestroyAuditSets(void);
void RunAuditScan(HWND listView, HWND statusLine);
char *StripGaugeExtension(char *name);
void AddGaugeRow(void *listView, void *record);
const char *GaugeRowName(HWND listView, int row, char *text, int size);

#endif
