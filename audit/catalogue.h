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

void CreateAuditSets(void);
void DestroyAuditSets(void);
void RunAuditScan(HWND listView, HWND statusLine);
char *StripGaugeExtension(char *name);
void AddGaugeRow(void *listView, void *record);

#endif
