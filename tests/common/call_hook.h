/* Watching the windows of the test's own thread while a modal window runs:
   a WH_CALLWNDPROCRET hook sees each message after its window handled it,
   so that a test can read a dialog once its initialisation has returned
   and drive it with the messages a user's keys and clicks give. Work on a
   worker keeps a control disabled until it is over: PumpUntilEnabled waits
   for that where no modal loop runs. */
#ifndef VELMORA_CALL_HOOK_H
#define VELMORA_CALL_HOOK_H

#include <windows.h>

/* Runs act with procedure hooked into this thread's messages; *hook holds
   the hook meanwhile (for the procedure's CallNextHookEx). */
template <typename Act>
void RunWithCallHook(HOOKPROC procedure, HHOOK *hook, Act act)
{
    *hook = SetWindowsHookExA(WH_CALLWNDPROCRET, procedure, NULL, GetCurrentThreadId());
    act();
    UnhookWindowsHookEx(*hook);
    *hook = NULL;
}

/* Handles this thread's messages until control is enabled or timeoutMs
   have passed; returns whether it is enabled. */
inline bool PumpUntilEnabled(HWND control, DWORD timeoutMs = 20000)
{
    DWORD start = GetTickCount();
    while (!IsWindowEnabled(control)) {
        if (GetTickCount() - start >= timeoutMs)
            return false;
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

/* The cursor that window sets over its client area, as the mouse moving
   over it asks (the cursor is the arrow before). */
inline HCURSOR CursorOver(HWND window)
{
    SetCursor(LoadCursorA(NULL, IDC_ARROW));
    SendMessageA(window, WM_SETCURSOR, (WPARAM)window, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
}

/* Whether that cursor is the wait cursor. */
inline bool ShowsWaitCursor(HWND window)
{
    return CursorOver(window) == LoadCursorA(NULL, IDC_WAIT);
}

#endif
