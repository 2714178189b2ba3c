/* bench_window_driver PROGRAM SIMULATOR-FOLDER [TIMEOUT-S [PREFIX]]: times
   what a user waits for in the real windows of velmora.exe, driven from this
   other process on a real display, and prints name=value lines for bench/run
   (each name led by PREFIX, "" by default).

   It registers SIMULATOR-FOLDER as Flight Simulator 2004 (and no FS2002, so
   that no chooser asks), starts PROGRAM (velmora.exe, in its own folder as
   the current folder) and measures, each step against TIMEOUT-S seconds
   (default 600):
     start         from CreateProcess until the main window shows "Ready"
     scan          one press of Scan until the status line reads "Ready" again
     report        one press of Report until the Report window shows with
                   both labels filled
     report_close  OK in the Report until it has gone and the main window is
                   back
     missing       one press of Missing... until the Missing gauges window
                   shows
     missing_close OK in it until it has gone and the main window is back
     only_aircraft in a Report opened for it (not timed), the choice of
                   "Gauges only this aircraft uses..." in the context menu of
                   its first aircraft until that window shows
   A step ends at the first moment at which its condition holds, the window's
   thread answers a message (it takes input again) and neither the window nor
   any of its controls has anything left to paint: then the user sees it.
   Texts are read as the system keeps them (InternalGetWindowText), which
   sends the busy program no message, so the waiting does not slow it.

   For each step, from a sampler thread that asks every 10 ms: <step>_peak_kb,
   the highest working set of velmora.exe during the step (its peak counter
   when that rose during the step, else the highest sample);
   <step>_growth_kb, that peak less the working set at the step's start (for
   start, which begins before the process exists, the peak itself);
   <step>_end_kb, the working set at the step's end.

   A step that runs out of time prints <step>_result=did not finish within N
   s; the program is then ended and started again for the next step, which is
   timed as before. Exits 0 when every step finished, 1 otherwise. */
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bench/bench_common.h"
#include "res/resource.h"
#include "sim/simulator.h"

/* The main window's caption begins with the product name and this. */
#define MAIN_CAPTION_START "Velmora - "
#define REPORT_CAPTION "Report"
#define MISSING_CAPTION "Missing gauges"
#define ONLY_CAPTION_START "Gauges only "
#define ERROR_CAPTION "Error"
#define READY_TEXT "Ready"

enum {
    POLL_MS = 5,            /* how often a step's end is looked for */
    SAMPLE_MS = 10,         /* how often the sampler asks */
    TEXT_SIZE = 512,
    EXIT_WAIT_MS = 60000    /* how long a closed program may take to end */
};

/* What the sampler thread watches and what it has seen in the current step;
   guarded by lock. */
struct Sampler {
    CRITICAL_SECTION lock;
    HANDLE process;         /* null: nothing to watch */
    HWND status;            /* a status line to follow, or null */
    SIZE_T highest;         /* highest working set sampled in the step */
    int statusTexts;        /* changes of the status text seen in the step */
    char lastStatus[TEXT_SIZE];
    char progress[TEXT_SIZE];   /* the last text seen that was not "Ready..." */
    volatile LONG stop;
};

static Sampler g_sampler;

/* The program under test while it runs. */
struct Program {
    PROCESS_INFORMATION info;
    HWND main;
    BOOL running;
};

struct Step {
    const char *name;
    double start;           /* NowMs at the step's start */
    double deadline;        /* NowMs by which it must have ended */
    SIZE_T startWorkingSet;
    SIZE_T startPeak;
};

static const char *g_prefix = "";
static double g_timeoutS = 600;

/* Prints one number as prefix + name + "_" + suffix. */
static void PrintStepFigure(const char *step, const char *suffix, double value)
{
    char name[128];
    wsprintfA(name, "%.32s%.32s_%.32s", g_prefix, step, suffix);
    PrintFigure(name, value);
}

/* Prints one text as prefix + name + "_" + suffix; line breaks become blanks. */
static void PrintStepText(const char *step, const char *suffix, const char *text)
{
    char value[TEXT_SIZE];
    lstrcpynA(value, text, sizeof(value));
    for (char *p = value; *p != '\0'; p++) {
        if (*p == '\r' || *p == '\n')
            *p = ' ';
    }
    printf("%s%s_%s=%s\n", g_prefix, step, suffix, value);
    fflush(stdout);
}

/* The text that the system keeps for window, in the code page; empty when
   there is none. Sends the window no message. */
static void KeptText(HWND window, char *text, int size)
{
    WCHAR wide[TEXT_SIZE];
    text[0] = '\0';
    int length = InternalGetWindowText(window, wide, TEXT_SIZE);
    if (length <= 0)
        return;
    wide[length < TEXT_SIZE ? length : TEXT_SIZE - 1] = L'\0';
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, text, size, NULL, NULL) == 0)
        text[0] = '\0';
}

static BOOL StartsWith(const char *text, const char *start)
{
    return strncmp(text, start, strlen(start)) == 0;
}

/* The working set and the peak working set of process, in bytes; 0 when it
   cannot be asked. */
static void MemoryOf(HANDLE process, SIZE_T *workingSet, SIZE_T *peak)
{
    PROCESS_MEMORY_COUNTERS counters;
    ZeroMemory(&counters, sizeof(counters));
    counters.cb = sizeof(counters);
    *workingSet = 0;
    *peak = 0;
    if (process != NULL && GetProcessMemoryInfo(process, &counters, sizeof(counters))) {
        *workingSet = counters.WorkingSetSize;
        *peak = counters.PeakWorkingSetSize;
    }
}

/* The sampler thread: every SAMPLE_MS, the working set of the watched
   process and the text of the watched status line. */
static DWORD WINAPI SampleLoop(LPVOID unused)
{
    (void)unused;
    while (InterlockedCompareExchange(&g_sampler.stop, 0, 0) == 0) {
        EnterCriticalSection(&g_sampler.lock);
        SIZE_T workingSet, peak;
        MemoryOf(g_sampler.process, &workingSet, &peak);
        if (workingSet > g_sampler.highest)
            g_sampler.highest = workingSet;
        if (g_sampler.status != NULL) {
            char text[TEXT_SIZE];
            KeptText(g_sampler.status, text, sizeof(text));
            if (strcmp(text, g_sampler.lastStatus) != 0) {
                g_sampler.statusTexts++;
                lstrcpynA(g_sampler.lastStatus, text, sizeof(g_sampler.lastStatus));
                if (!StartsWith(text, READY_TEXT))
                    lstrcpynA(g_sampler.progress, text, sizeof(g_sampler.progress));
            }
        }
        LeaveCriticalSection(&g_sampler.lock);
        Sleep(SAMPLE_MS);
    }
    return 0;
}

/* Points the sampler at process and status line (either may be null) and
   forgets what it saw. */
static void WatchProcess(HANDLE process, HWND status)
{
    EnterCriticalSection(&g_sampler.lock);
    g_sampler.process = process;
    g_sampler.status = status;
    g_sampler.highest = 0;
    g_sampler.statusTexts = 0;
    g_sampler.lastStatus[0] = '\0';
    g_sampler.progress[0] = '\0';
    if (status != NULL)
        KeptText(status, g_sampler.lastStatus, sizeof(g_sampler.lastStatus));
    LeaveCriticalSection(&g_sampler.lock);
}

/* Begins a step: its clock, its deadline and the memory at its start. */
static void BeginStep(Step *step, const char *name, const Program *program, HWND status)
{
    step->name = name;
    step->startWorkingSet = 0;
    step->startPeak = 0;
    if (program != NULL && program->running)
        MemoryOf(program->info.hProcess, &step->startWorkingSet, &step->startPeak);
    WatchProcess(program != NULL && program->running ? program->info.hProcess : NULL, status);
    step->start = NowMs();
    step->deadline = step->start + g_timeoutS * 1000.0;
}

/* Prints a finished step: its time and its memory. */
static void EndStep(const Step *step, const Program *program)
{
    double time = NowMs() - step->start;
    SIZE_T workingSet, peak;
    MemoryOf(program->info.hProcess, &workingSet, &peak);
    EnterCriticalSection(&g_sampler.lock);
    SIZE_T highest = g_sampler.highest;
    LeaveCriticalSection(&g_sampler.lock);
    if (peak > step->startPeak && peak > highest)
        highest = peak;
    if (workingSet > highest)
        highest = workingSet;
    if (step->startWorkingSet > highest)
        highest = step->startWorkingSet;   /* the step's start is one of its moments */
    PrintStepFigure(step->name, "ms", time);
    PrintStepFigure(step->name, "peak_kb", highest / 1024.0);
    PrintStepFigure(step->name, "growth_kb", (double)(highest - step->startWorkingSet) / 1024.0);
    PrintStepFigure(step->name, "end_kb", workingSet / 1024.0);
    PrintStepText(step->name, "result", "finished");
}

/* Ends the program at once and forgets it. */
static void KillProgram(Program *program)
{
    WatchProcess(NULL, NULL);
    if (!program->running)
        return;
    TerminateProcess(program->info.hProcess, 99);
    WaitForSingleObject(program->info.hProcess, EXIT_WAIT_MS);
    CloseHandle(program->info.hProcess);
    CloseHandle(program->info.hThread);
    program->running = FALSE;
    program->main = NULL;
}

/* Prints why a step did not finish and ends the program. */
static void FailStep(const Step *step, Program *program, const char *why)
{
    char text[TEXT_SIZE];
    if (why == NULL)
        wsprintfA(text, "did not finish within %d s", (int)g_timeoutS);
    else
        lstrcpynA(text, why, sizeof(text));
    PrintStepText(step->name, "result", text);
    KillProgram(program);
}

struct WindowSearch {
    DWORD processId;
    const char *caption;    /* exact caption, or null */
    const char *start;      /* caption start, or null */
    HWND found;
};

/* EnumWindows callback: the first visible window of the process whose
   caption is caption, or begins with start. */
static BOOL CALLBACK MatchWindow(HWND window, LPARAM data)
{
    WindowSearch *search = (WindowSearch *)data;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search->processId || !IsWindowVisible(window))
        return TRUE;
    char caption[TEXT_SIZE];
    KeptText(window, caption, sizeof(caption));
    if ((search->caption != NULL && strcmp(caption, search->caption) == 0) ||
        (search->start != NULL && StartsWith(caption, search->start))) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

/* The visible top-level window of processId with exactly caption (start
   null) or with a caption that begins with start; null when none. */
static HWND FindWindowOf(DWORD processId, const char *caption, const char *start)
{
    WindowSearch search = {processId, caption, start, NULL};
    EnumWindows(MatchWindow, (LPARAM)&search);
    return search.found;
}

/* EnumChildWindows callback: stops at the first visible control with
   something left to paint. */
static BOOL CALLBACK FindUnpainted(HWND child, LPARAM data)
{
    if (IsWindowVisible(child) && GetUpdateRect(child, NULL, FALSE)) {
        *(BOOL *)data = TRUE;
        return FALSE;
    }
    return TRUE;
}

/* TRUE when the window's thread answered a message before the deadline and
   neither the window nor any visible control of it waits to be painted. */
static BOOL ShownAndAnswering(HWND window, const Step *step)
{
    double left = step->deadline - NowMs();
    if (left <= 0)
        return FALSE;
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, (UINT)left, &answer))
        return FALSE;
    if (GetUpdateRect(window, NULL, FALSE))
        return FALSE;
    BOOL unpainted = FALSE;
    EnumChildWindows(window, FindUnpainted, (LPARAM)&unpainted);
    return !unpainted;
}

/* TRUE while the program runs; notes its end. */
static BOOL StillRunning(Program *program)
{
    return program->running && WaitForSingleObject(program->info.hProcess, 0) == WAIT_TIMEOUT;
}

/* TRUE while the step may go on: the program runs and the step has time
   left. Otherwise prints why not (ended: what to say when the program
   ended), ends the program and returns FALSE. */
static BOOL StepGoesOn(const Step *step, Program *program, const char *ended)
{
    if (!StillRunning(program)) {
        FailStep(step, program, ended);
        return FALSE;
    }
    if (NowMs() > step->deadline) {
        FailStep(step, program, NULL);
        return FALSE;
    }
    return TRUE;
}

/* The text of control id of dialog, as kept by the system. */
static void ControlText(HWND dialog, int id, char *text, int size)
{
    HWND control = GetDlgItem(dialog, id);
    text[0] = '\0';
    if (control != NULL)
        KeptText(control, text, size);
}

/* Writes root as the "EXE Path" of Flight Simulator 2004 and removes the
   key of FS2002, so that the program finds the one simulator and asks
   nothing. Returns FALSE when the key cannot be written. */
static BOOL RegisterSimulator(const char *root)
{
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, FS2002_KEY);
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, FS2004_KEY, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL)
        != ERROR_SUCCESS)
        return FALSE;
    LONG result = RegSetValueExA(key, EXE_PATH_VALUE, 0, REG_SZ, (const BYTE *)root,
                                 (DWORD)lstrlenA(root) + 1);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

/* Starts the program and waits until its main window shows "Ready" and
   takes input; step "start" when timed. Returns TRUE when it did; on FALSE
   the reason has been printed and no program runs. */
static BOOL StartProgram(const char *exe, Program *program, const char *stepName)
{
    char folder[MAX_PATH];
    lstrcpynA(folder, exe, sizeof(folder));
    char *slash = strrchr(folder, '\\');
    if (slash != NULL)
        *slash = '\0';
    char commandLine[MAX_PATH + 2];
    wsprintfA(commandLine, "\"%.*s\"", MAX_PATH - 1, exe);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    ZeroMemory(program, sizeof(*program));

    Step step;
    BeginStep(&step, stepName, NULL, NULL);
    if (!CreateProcessA(exe, commandLine, NULL, NULL, FALSE, 0, NULL, folder, &startup,
                        &program->info)) {
        PrintStepText(stepName, "result", "velmora.exe could not be started");
        return FALSE;
    }
    program->running = TRUE;
    WatchProcess(program->info.hProcess, NULL);
    double shown = 0;
    char status[TEXT_SIZE] = "";
    for (;;) {
        if (!StepGoesOn(&step, program, "velmora.exe ended before its main window showed \"Ready\""))
            return FALSE;
        HWND error = FindWindowOf(program->info.dwProcessId, ERROR_CAPTION, NULL);
        if (error != NULL) {
            FailStep(&step, program, "velmora.exe showed a message box \"Error\"");
            return FALSE;
        }
        HWND main = FindWindowOf(program->info.dwProcessId, NULL, MAIN_CAPTION_START);
        if (main != NULL) {
            if (shown == 0) {
                shown = NowMs() - step.start;
                WatchProcess(program->info.hProcess, GetDlgItem(main, IDC_STATUS));
            }
            ControlText(main, IDC_STATUS, status, sizeof(status));
            if (StartsWith(status, READY_TEXT) && ShownAndAnswering(main, &step)) {
                program->main = main;
                break;
            }
        }
        Sleep(POLL_MS);
    }
    EndStep(&step, program);
    PrintStepFigure(stepName, "window_ms", shown);
    PrintStepText(stepName, "status", status);
    PrintStepFigure(stepName, "rows",
                    (double)SendMessageA(GetDlgItem(program->main, IDC_GAUGE_LIST),
                                         LVM_GETITEMCOUNT, 0, 0));
    return TRUE;
}

/* One press of Scan, sent as a click that returns when the button's command
   has been handled, then the wait for "Ready". Returns TRUE when it
   finished. */
static BOOL MeasureScan(Program *program)
{
    HWND status = GetDlgItem(program->main, IDC_STATUS);
    Step step;
    BeginStep(&step, "scan", program, status);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(GetDlgItem(program->main, IDC_SCAN), BM_CLICK, 0, 0, SMTO_NORMAL,
                             (UINT)(g_timeoutS * 1000.0), &answer)) {
        FailStep(&step, program, StillRunning(program) ? NULL : "velmora.exe ended during the scan");
        return FALSE;
    }
    char text[TEXT_SIZE] = "";
    for (;;) {
        if (!StepGoesOn(&step, program, "velmora.exe ended during the scan"))
            return FALSE;
        ControlText(program->main, IDC_STATUS, text, sizeof(text));
        if (StartsWith(text, READY_TEXT) && ShownAndAnswering(program->main, &step))
            break;
        Sleep(POLL_MS);
    }
    EndStep(&step, program);
    PrintStepText("scan", "status", text);
    EnterCriticalSection(&g_sampler.lock);
    PrintStepFigure("scan", "status_changes", g_sampler.statusTexts);
    PrintStepText("scan", "progress_text", g_sampler.progress);
    LeaveCriticalSection(&g_sampler.lock);
    PrintStepFigure("scan", "rows",
                    (double)SendMessageA(GetDlgItem(program->main, IDC_GAUGE_LIST),
                                         LVM_GETITEMCOUNT, 0, 0));
    return TRUE;
}

/* TRUE when the Report's two labels show their counts ("%d panels, %d
   aircrafts", "%d gauges") instead of their template texts. */
static BOOL LabelsFilled(HWND report, char *panels, char *gauges, int size)
{
    ControlText(report, IDC_PANELS_LABEL, panels, size);
    ControlText(report, IDC_GAUGES_LABEL, gauges, size);
    return panels[0] >= '0' && panels[0] <= '9' && strstr(panels, " panels, ") != NULL &&
           gauges[0] >= '0' && gauges[0] <= '9' && strstr(gauges, " gauges") != NULL;
}

/* One press of Report until its window shows with both labels filled, then
   OK until it has gone. Returns TRUE when both finished. */
static BOOL MeasureReport(Program *program)
{
    Step step;
    BeginStep(&step, "report", program, NULL);
    PostMessageA(GetDlgItem(program->main, IDC_REPORT), BM_CLICK, 0, 0);
    HWND report = NULL;
    double shown = 0;
    char panels[TEXT_SIZE] = "", gauges[TEXT_SIZE] = "";
    for (;;) {
        if (!StepGoesOn(&step, program, "velmora.exe ended while the Report opened")) {
            PrintStepText("report_close", "result", "not run: the Report did not open");
            return FALSE;
        }
        report = FindWindowOf(program->info.dwProcessId, REPORT_CAPTION, NULL);
        if (report != NULL) {
            if (shown == 0)
                shown = NowMs() - step.start;
            if (LabelsFilled(report, panels, gauges, sizeof(panels)) &&
                ShownAndAnswering(report, &step))
                break;
        }
        Sleep(POLL_MS);
    }
    EndStep(&step, program);
    PrintStepFigure("report", "window_ms", shown);
    PrintStepText("report", "panels_label", panels);
    PrintStepText("report", "gauges_label", gauges);
    PrintStepFigure("report", "items",
                    (double)SendMessageA(GetDlgItem(report, IDC_REPORT_TREE), TVM_GETCOUNT, 0, 0));

    BeginStep(&step, "report_close", program, NULL);
    PostMessageA(GetDlgItem(report, IDOK), BM_CLICK, 0, 0);
    for (;;) {
        if (!StepGoesOn(&step, program, "velmora.exe ended while the Report closed"))
            return FALSE;
        if (!IsWindow(report) && ShownAndAnswering(program->main, &step))
            break;
        Sleep(POLL_MS);
    }
    EndStep(&step, program);
    return TRUE;
}

/* Waits until window (of step) has gone and the main window takes input
   again. Returns TRUE when it did. */
static BOOL WaitUntilGone(Program *program, const Step *step, HWND window, const char *ended)
{
    for (;;) {
        if (!StepGoesOn(step, program, ended))
            return FALSE;
        if (!IsWindow(window) && ShownAndAnswering(program->main, step))
            return TRUE;
        Sleep(POLL_MS);
    }
}

/* Waits until the program shows a window captioned caption (or, with start
   TRUE, beginning with it) that takes input and has painted. Returns it,
   or null (the reason printed) when the step ends first. */
static HWND WaitUntilShown(Program *program, const Step *step, const char *caption, BOOL start,
                           const char *ended)
{
    for (;;) {
        if (!StepGoesOn(step, program, ended))
            return NULL;
        HWND window = FindWindowOf(program->info.dwProcessId, start ? NULL : caption, start ? caption : NULL);
        if (window != NULL && ShownAndAnswering(window, step))
            return window;
        Sleep(POLL_MS);
    }
}

/* One press of Missing... until its window shows, then OK until it has
   gone. Returns TRUE when both finished. */
static BOOL MeasureMissing(Program *program)
{
    Step step;
    BeginStep(&step, "missing", program, NULL);
    PostMessageA(GetDlgItem(program->main, IDC_MISSING), BM_CLICK, 0, 0);
    HWND window = WaitUntilShown(program, &step, MISSING_CAPTION, FALSE,
                                 "velmora.exe ended while the Missing gauges window opened");
    if (window == NULL) {
        PrintStepText("missing_close", "result", "not run: the window did not open");
        return FALSE;
    }
    EndStep(&step, program);
    PrintStepFigure("missing", "rows",
                    (double)SendMessageA(GetDlgItem(window, IDC_MISSING_LIST), LVM_GETITEMCOUNT, 0, 0));
    BeginStep(&step, "missing_close", program, NULL);
    PostMessageA(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    if (!WaitUntilGone(program, &step, window, "velmora.exe ended while the Missing gauges window closed"))
        return FALSE;
    EndStep(&step, program);
    return TRUE;
}

/* TRUE when a popup menu of processId shows. */
static BOOL MenuShows(DWORD processId)
{
    for (HWND menu = FindWindowA("#32768", NULL); menu != NULL; menu = FindWindowExA(NULL, menu, "#32768", NULL)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(menu, &owner);
        if (owner == processId && IsWindowVisible(menu))
            return TRUE;
    }
    return FALSE;
}

/* Opens the Report (not timed), selects its first aircraft, asks for its
   context menu as Shift+F10 does and, once it shows, chooses "Gauges only
   this aircraft uses..." with the keys: from there until that window shows
   is the step. Both windows are closed after. Returns TRUE when it
   finished. */
static BOOL MeasureOnlyAircraft(Program *program)
{
    Step step;
    BeginStep(&step, "only_aircraft", program, NULL);
    PostMessageA(GetDlgItem(program->main, IDC_REPORT), BM_CLICK, 0, 0);
    char panels[TEXT_SIZE] = "", gauges[TEXT_SIZE] = "";
    HWND report = NULL;
    while (report == NULL || !LabelsFilled(report, panels, gauges, sizeof(panels))) {
        if (!StepGoesOn(&step, program, "velmora.exe ended while the Report opened"))
            return FALSE;
        report = FindWindowOf(program->info.dwProcessId, REPORT_CAPTION, NULL);
        Sleep(POLL_MS);
    }
    HWND tree = GetDlgItem(report, IDC_REPORT_TREE);
    HTREEITEM root = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    HTREEITEM aircraft = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)root);
    if (aircraft == NULL) {
        PrintStepText("only_aircraft", "result", "not run: the Report shows no aircraft");
        PostMessageA(GetDlgItem(report, IDOK), BM_CLICK, 0, 0);
        return WaitUntilGone(program, &step, report, "velmora.exe ended while the Report closed");
    }
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)aircraft);
    PostMessageA(report, WM_CONTEXTMENU, (WPARAM)tree, (LPARAM)-1);
    while (!MenuShows(program->info.dwProcessId)) {
        if (!StepGoesOn(&step, program, "velmora.exe ended while the tree's menu opened"))
            return FALSE;
        Sleep(POLL_MS);
    }
    BeginStep(&step, "only_aircraft", program, NULL);
    PostMessageA(report, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(report, WM_KEYDOWN, VK_RETURN, 0);
    HWND window = WaitUntilShown(program, &step, ONLY_CAPTION_START, TRUE,
                                 "velmora.exe ended while the window opened");
    if (window == NULL)
        return FALSE;
    EndStep(&step, program);
    char caption[TEXT_SIZE];
    KeptText(window, caption, sizeof(caption));
    PrintStepText("only_aircraft", "caption", caption);
    PrintStepFigure("only_aircraft", "rows",
                    (double)SendMessageA(GetDlgItem(window, IDC_ONLY_LIST), LVM_GETITEMCOUNT, 0, 0));
    PostMessageA(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    PostMessageA(GetDlgItem(report, IDOK), BM_CLICK, 0, 0);
    /* a deadline for the closing, which is not timed */
    BeginStep(&step, "only_aircraft_close", program, NULL);
    return WaitUntilGone(program, &step, report, "velmora.exe ended while the windows closed");
}

/* Closes the main window as Cancel does and waits for the program to end;
   ends it when it does not. */
static void CloseProgram(Program *program)
{
    if (!program->running)
        return;
    WatchProcess(NULL, NULL);
    PostMessageA(GetDlgItem(program->main, IDCANCEL), BM_CLICK, 0, 0);
    if (WaitForSingleObject(program->info.hProcess, EXIT_WAIT_MS) != WAIT_OBJECT_0) {
        PrintStepText("close", "result", "velmora.exe did not end after Cancel");
        KillProgram(program);
        return;
    }
    CloseHandle(program->info.hProcess);
    CloseHandle(program->info.hThread);
    program->running = FALSE;
}

/* Makes sure a program is ready for the next step: after a step that ran
   out of time one is started again (as step "restart_for_<next>"). */
static BOOL ReadyProgram(const char *exe, Program *program, const char *next)
{
    if (program->running)
        return TRUE;
    char name[64];
    wsprintfA(name, "restart_for_%.32s", next);
    if (StartProgram(exe, program, name))
        return TRUE;
    PrintStepText(next, "result", "not run: velmora.exe could not be started again");
    return FALSE;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: bench_window_driver PROGRAM SIMULATOR-FOLDER [TIMEOUT-S [PREFIX]]\n");
        return 2;
    }
    const char *exe = argv[1];
    if (argc >= 4 && atof(argv[3]) > 0)
        g_timeoutS = atof(argv[3]);
    if (argc >= 5)
        g_prefix = argv[4];
    if (!RegisterSimulator(argv[2])) {
        fprintf(stderr, "bench_window_driver: the simulator could not be registered\n");
        return 2;
    }
    InitializeCriticalSection(&g_sampler.lock);
    HANDLE sampler = CreateThread(NULL, 0, SampleLoop, NULL, 0, NULL);

    Program program;
    BOOL all = StartProgram(exe, &program, "start");
    if (ReadyProgram(exe, &program, "scan"))
        all = MeasureScan(&program) && all;
    else
        all = FALSE;
    if (ReadyProgram(exe, &program, "report"))
        all = MeasureReport(&program) && all;
    else
        all = FALSE;
    if (ReadyProgram(exe, &program, "missing"))
        all = MeasureMissing(&program) && all;
    else
        all = FALSE;
    if (ReadyProgram(exe, &program, "only_aircraft"))
        all = MeasureOnlyAircraft(&program) && all;
    else
        all = FALSE;
    CloseProgram(&program);

    InterlockedExchange(&g_sampler.stop, 1);
    WaitForSingleObject(sampler, INFINITE);
    CloseHandle(sampler);
    return all ? 0 : 1;
}
