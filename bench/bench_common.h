/* What the benchmark programs share: the clock, the folder walk of the scan
   and the Report, the gauge names of a simulator, the questions put either
   to the platform's profile functions or to the profile reader, and the
   counting and Report reading loops that ask exactly what the scan and the
   Report ask. */
#ifndef VELMORA_BENCH_COMMON_H
#define VELMORA_BENCH_COMMON_H

#include <windows.h>
#include <commctrl.h>

#include "support/profile.h"
#include "support/string_set.h"

/* Milliseconds from an arbitrary start, to the performance counter's
   precision. */
double NowMs(void);

/* Prints one figure as "name=value" for bench/run to collect, the name led
   by the prefix last set ("" at first). */
void PrintFigure(const char *name, double value);
void SetFigurePrefix(const char *prefix);

/* The peak working set of this process, in KiB. */
DWORD PeakWorkingSetKb(void);

typedef void (*FileVisit)(const char *path, void *context);

/* Walks folder with the program's own walk (every sub-folder before the
   folder's own files) and calls visit for each panel.cfg (fileName
   "panel.cfg") or each aircraft.cfg (any other fileName). */
void WalkFiles(const char *folder, const char *fileName, FileVisit visit, void *context);

/* The set of gauge names of the simulator at root: every gauges\*.gau,
   lower-cased, without ".gau", as GaugeRecord items. */
StringSet *LoadGaugeNames(const char *root);

/* One profile file being asked, through the platform (reader FALSE: every
   question goes to GetPrivateProfileStringA with the path) or through the
   reader (the file is read once when opened). */
struct Questions {
    BOOL reader;
    const char *path;
    ProfileFile profile;
};

void QuestionsOpen(Questions *q, BOOL reader, const char *path);
void QuestionsClose(Questions *q);
DWORD AskSectionNames(Questions *q, char *out, DWORD size);
DWORD AskKeyNames(Questions *q, const char *section, char *out, DWORD size);
DWORD AskValue(Questions *q, const char *section, const char *key, char *out, DWORD size);

/* Totals of a counting run, to show that both ways count the same. */
struct CountTotals {
    DWORD panelFiles;
    DWORD windows;
    DWORD gaugeEntries;
    DWORD matched;          /* entries that named a catalogued gauge */
    DWORD windowMatched;    /* of them, in the windows that "Window Titles" lists */
    DWORD virtualCockpits;  /* virtual cockpit sections that it does not list */
    DWORD largestBlock;     /* the reader's largest block, in bytes */
    double openMs;          /* of the time: opening (for the reader: reading and indexing) */
    double findMs;          /* of the time: lookups in the catalogue */
    double listMs;          /* of the time: key listings */
    double valueMs;         /* of the time: value questions */
    double lowerMs;         /* of the time: lower-casing keys and values */
};

/* Counts every panel.cfg below aircraftFolder against gauges, asking what
   a scan must ask: the key names of "Window Titles", the key names of each
   window section, the value of each gauge key; then the section names and
   the same for each virtual cockpit section ([VCockpitNN] in any case) that
   "Window Titles" does not list. */
void CountPanels(const char *aircraftFolder, StringSet *gauges, BOOL reader, CountTotals *totals);

/* Counts the panels below aircraftFolder against the gauges of root, one
   way, and prints the time and the totals as prefix_ms, prefix_matched and
   so on, with the peak working-set growth. */
void MeasureCounting(const char *prefix, const char *root, const char *aircraftFolder, BOOL reader);

/* Totals of a Report reading run. */
struct ReportTotals {
    DWORD aircraftFiles;
    DWORD aircraft;
    DWORD windows;
    DWORD gauges;
    DWORD largestBlock;
};

/* Reads what the Report reads for every aircraft.cfg below aircraftFolder
   (section names; Title and panel of each fltsim section; the panel file's
   Window Titles keys and values; each window's gauge values) and, when tree
   is not null, inserts the Report's items into it under root. */
void ReadReport(const char *aircraftFolder, BOOL reader, HWND tree, HTREEITEM root,
                ReportTotals *totals);

#endif
