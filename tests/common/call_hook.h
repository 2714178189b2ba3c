/* Watching the windows of the test's own thread while a modal window runs:
   a WH_CALLWNDPROCRET hook sees each message after its window handled it,
   so that a test can read a dialog once its initialisation has returned
   and drive it with the messages a user's keys and clicks give. */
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

#endif
