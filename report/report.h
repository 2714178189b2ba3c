/* The Report window: aircraft, panel windows and gauges, and the gauge files. */
#ifndef VELMORA_REPORT_H
#define VELMORA_REPORT_H

#include <windows.h>
#include <commctrl.h>

/* Size of every section-name and key-name list (16 bytes short of 64 KiB). */
#define REPORT_LIST_SIZE 65520
/* Size of the buffer that PanelFilePath fills. */
#define REPORT_PANEL_PATH_SIZE 512

/* The tree's image list while the Report is open; null once it is closed. */
extern HIMAGELIST g_reportImages;
/* Windows and aircraft counted by the last opening of the Report. */
extern int g_reportPanelCount;
extern int g_reportAircraftCount;

/* Image indices in g_reportImages. */
enum {
    REPORT_IMAGE_FOLDER_OPEN = 0,
    REPORT_IMAGE_FOLDER_CLOSED = 1,
    REPORT_IMAGE_GAUGE = 2,
    REPORT_IMAGE_PANEL_WINDOW = 3,
    REPORT_IMAGE_GAUGE_MISSING = 4  /* a gauge whose file cannot be found */
};

INT_PTR ShowReport(HWND owner);
INT_PTR CALLBACK ReportDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HIMAGELIST CreateReportImages(void);
void FillFoundGauges(HWND listBox);
int TextWidth(HDC dc, const char *text);
void ReportAircraftFolder(HWND tree, const char *folder, HTREEITEM parent);
char *PanelFilePath(const char *configPath, char *out, const char *panel);
DWORD EndNameList(char *list, DWORD count);

#endif
