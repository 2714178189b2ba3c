/* The audit scan: counting the simulator's gauges afresh (the catalogue of
   gauge files, the exclusion list, every panel entry), and rebuilding the
   main window's sets and list from such a count. */
#ifndef VELMORA_AUDIT_SCAN_H
#define VELMORA_AUDIT_SCAN_H

#include <windows.h>

#include "support/scan_gap.h"
#include "support/string_set.h"

void CountSimulator(HWND statusLine, StringSet *catalogue, StringSet *exclusions, ScanGap *gap);
void RunAuditScan(HWND listView, HWND statusLine);

#endif
