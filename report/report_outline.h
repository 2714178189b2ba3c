/* The Report's tree as a saved list: every aircraft of the tree with the
   windows and gauges that its expansion shows, read through the tree's own
   reading of each aircraft's panel (not by expanding the control), the
   missing gauges marked; as an indented outline, or as comma-separated
   rows of aircraft, window, gauge and mark. */
#ifndef VELMORA_REPORT_OUTLINE_H
#define VELMORA_REPORT_OUTLINE_H

#include <windows.h>

#include "report/report_tree.h"
#include "support/list_file.h"
#include "support/work_progress.h"

void WriteReportOutline(const ReportTree *report, ListFile *list, WorkProgress *progress);

#endif
