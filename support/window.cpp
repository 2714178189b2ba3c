#include "support/window.h"

/* Moves a top-level window to the middle of the primary display (the whole
   screen, not the work area). Size and z-order stay. */
void CenterWindow(HWND window)
{
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return;
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;

    HDC dc = GetDC(window);
    if (dc == NULL)
        return;
    int screenWidth = GetDeviceCaps(dc, HORZRES);
    int screenHeight = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(window, dc);

    /* each half rounds toward minus infinity, as an arithmetic shift does */
    int x = (screenWidth >> 1) - (width >> 1);
    int y = (screenHeight >> 1) - (height >> 1);
    SetWindowPos(window, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
