/* A tiny Windows program for the tests of tools/check-imports: built once as
   it stands, which breaks no rule of the check, and once for each rule with
   a PROBE_ macro that breaks that rule alone. */
#include <windows.h>

#ifdef PROBE_FOREIGN_DLL
/* winmm.dll is part of Windows, but not of the DLLs the program may use */
__declspec(dllimport) DWORD WINAPI timeGetTime(void);
#endif
#ifdef PROBE_VISTA_FUNCTION
/* not declared for Windows XP targets: Vista brought it */
__declspec(dllimport) ULONGLONG WINAPI GetTickCount64(void);
#endif

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
#if defined(PROBE_FOREIGN_DLL)
    return (int)(timeGetTime() & 1);
#elif defined(PROBE_VISTA_FUNCTION)
    return (int)(GetTickCount64() & 1);
#else
    return (int)(GetTickCount() & 1);
#endif
}
