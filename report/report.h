/* The Report window: aircraft, panel windows and gauges, and the gauge files. */
#ifndef VELMORA_REPORT_H
#define VELMORA_REPORT_H

#include <windows.h>

INT_PTR ShowReport(HWND owner);

#endif
