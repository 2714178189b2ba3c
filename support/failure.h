/* What a message box tells the user about a file operation that failed: the
   system's reason, the hint for a folder the user may not change, and the
   first failure of a batch. Each appends to the caller's text, cut to fit. */
#ifndef VELMORA_FAILURE_H
#define VELMORA_FAILURE_H

#include <windows.h>

void AppendSystemReason(char *text, int size, DWORD error);
void AppendAccessHint(char *text, int size, DWORD error, const char *hintFormat, const char *product);
void AppendFirstFailure(char *text, int size, const char *label, const char *path, DWORD error,
                        const char *hintFormat, const char *product);

#endif
