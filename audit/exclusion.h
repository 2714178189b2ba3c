/* The user's exclusion list "exclude.lst" beside the program: gauges that
   the audit hides. */
#ifndef VELMORA_EXCLUSION_H
#define VELMORA_EXCLUSION_H

#include <windows.h>

#include "support/scan_gap.h"
#include "support/string_set.h"

void LoadExclusionList(StringSet *exclusions, ScanGap *gap);
char *TrimTrailingBlanks(char *text);

#endif
