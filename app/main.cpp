#include <windows.h>

#include "app/main_window.h"

/* The program takes no arguments; its exit code is the main window's end
   code, or 0 when a copy already runs or no simulator is chosen. */
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    (void)previous;
    (void)commandLine;
    (void)showCommand;
    return RunVelmora(instance);
}
