#include <windows.h>

#include "audit/catalogue.h"

/* Placeholder until the audit lands: no sets, an empty list. */
StringSet *g_gaugeSet;
StringSet *g_exclusionSet;

void CreateAuditSets(void) {}
void DestroyAuditSets(void) {}

void RunAuditScan(HWND listView, HWND statusLine)
{
    SendMessageA(listView, 0x1009 /* LVM_DELETEALLITEMS */, 0, 0);
    SetWindowTextA(statusLine, "Ready");
}
