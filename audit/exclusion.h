/* The user's exclusion list "exclude.lst" beside the program: gauges that
   the audit hides. */
#ifndef VELMORA_EXCLUSION_H
#define VELMORA_EXCLUSION_H

#include <windows.h>

void LoadExclusionList(void);
char *TrimTrailingBlanks(char *text);

#endif
