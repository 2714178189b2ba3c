#include "report/report.h"

/* Placeholder until the Report lands. */
INT_PTR ShowReport(HWND owner)
{
    (void)owner;
    return 0;
}
