#include <windows.h>

#include "res/resource.h"
#include "sim/simulator.h"
#include "support/paths.h"
#include "support/running_copy.h"
#include "support/shell.h"
#include "support/window.h"

char g_simulatorRoot[1024];
SimulatorKind g_simulatorKind = SIM_NONE;

/* The data size given for each "EXE Path" read; a longer value fails. */
enum { REGISTRY_VALUE_SIZE = 2048 };

/* Reads the "EXE Path" of one simulator key into slot (1024 bytes). Returns
   TRUE when the value is text that fits the slot. A value of another type,
   or too long for the slot, counts as no install; data without its NUL is
   ended where the data ends. */
static BOOL ReadInstallPath(const char *keyName, char *slot, int slotSize)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;

    char data[REGISTRY_VALUE_SIZE + 1];
    DWORD type = 0;
    DWORD size = REGISTRY_VALUE_SIZE;
    LONG result = RegQueryValueExA(key, EXE_PATH_VALUE, NULL, &type, (BYTE *)data, &size);
    RegCloseKey(key);

    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return FALSE;
    if (size > REGISTRY_VALUE_SIZE)
        size = REGISTRY_VALUE_SIZE;
    data[size] = '\0';
    if (lstrlenA(data) >= slotSize)
        return FALSE;
    lstrcpynA(slot, data, slotSize);
    return TRUE;
}

/* Fills installs from the FS2002 and FS2004 registry keys, in that order. */
void DetectSimulators(SimulatorInstalls *installs)
{
    static const char *const keys[2] = { FS2002_KEY, FS2004_KEY };
    static const DWORD flags[2] = { INSTALL_FS2002, INSTALL_FS2004 };

    ZeroMemory(installs, sizeof(*installs));
    for (int i = 0; i < 2; i++) {
        if (ReadInstallPath(keys[i], installs->installPath[i], sizeof(installs->installPath[i]))) {
            installs->installFlags |= flags[i];
            installs->installCount++;
        }
    }
}

/* Opens the chooser modally over owner. Returns 12, 13, 2 (Cancel) or -1. */
INT_PTR ShowChooser(HWND owner)
{
    return DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_CHOOSER), owner, ChooserDialogProc, 0);
}

/* Decides which simulator to audit: the only one installed, or the user's
   pick when both are. Sets g_simulatorRoot and g_simulatorKind and returns
   12 or 13; returns -1 (after a message box when none is installed) and
   leaves both as they were when none is chosen. */
SimulatorKind ChooseSimulator(HWND owner)
{
    SimulatorInstalls installs;
    DetectSimulators(&installs);

    if (installs.installCount == 0) {
        MessageBoxA(owner, "Flight Simulator is not installed on this machine", "Error", MB_ICONERROR);
        return SIM_NONE;
    }

    int slot;
    SimulatorKind kind;
    if (installs.installCount == 1) {
        slot = (installs.installFlags & INSTALL_FS2002) ? 0 : 1;
        kind = slot == 0 ? SIM_FS2002 : SIM_FS2004;
    } else {
        INT_PTR choice = ShowChooser(owner);
        if (choice == SIM_FS2002)
            slot = 0;
        else if (choice == SIM_FS2004)
            slot = 1;
        else
            return SIM_NONE;
        kind = (SimulatorKind)choice;
    }
    lstrcpynA(g_simulatorRoot, installs.installPath[slot], sizeof(g_simulatorRoot));
    g_simulatorKind = kind;
    return kind;
}

/* The simulator's full name as its maker writes it: "Flight Simulator 2002"
   or "Flight Simulator 2004"; the empty text for any other kind. */
const char *SimulatorName(SimulatorKind kind)
{
    if (kind == SIM_FS2002)
        return "Flight Simulator 2002";
    if (kind == SIM_FS2004)
        return "Flight Simulator 2004";
    return "";
}

/* Builds g_simulatorRoot, a '\' when it lacks one, and tail into out.
   Returns out, or null when no folder is chosen (an empty root) or the path
   does not fit: an empty root must never turn into the current folder. */
char *SimulatorPath(char *out, int outSize, const char *tail)
{
    if (g_simulatorRoot[0] == '\0')
        return NULL;
    /* the root with its backslash first, so that a root that has one
       already is not counted a character longer than it is */
    char root[sizeof(g_simulatorRoot) + 1];
    lstrcpynA(root, g_simulatorRoot, sizeof(g_simulatorRoot));
    AppendBackslash(root);
    if (lstrlenA(root) + lstrlenA(tail) >= outSize)
        return NULL;
    lstrcpynA(out, root, outSize);
    AppendText(out, outSize, tail);
    return out;
}

/* Handles the chooser's commands: a double-click on a radio button ends the
   dialog at once; OK ends it with the selected simulator. */
static INT_PTR OnChooserCommand(HWND window, WPARAM wParam)
{
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_DOUBLECLICKED) {
        if (id == IDC_FS2002 || id == IDC_FS2004) {
            EndDialog(window, id == IDC_FS2002 ? SIM_FS2002 : SIM_FS2004);
            return TRUE;
        }
        return FALSE;
    }
    switch (id) {
    case IDOK:
        EndDialog(window, SendDlgItemMessageA(window, IDC_FS2002, BM_GETCHECK, 0, 0) == BST_CHECKED
                              ? SIM_FS2002 : SIM_FS2004);
        return TRUE;
    case IDCANCEL:
        EndDialog(window, IDCANCEL);
        return TRUE;
    case IDHELP:
        ShowHelpContext(window, HELP_CHOOSER);
        return TRUE;
    }
    return FALSE;
}

/* The chooser's opening: centred, with "Fs 200&2" on. At start-up, where it
   has no owner, it is the window that a second start brings to the front;
   at Scan the main window stays that window and brings its chooser along.
   Returns FALSE, so that the dialog manager sets no focus. */
static INT_PTR OnChooserInit(HWND window)
{
    if (GetWindow(window, GW_OWNER) == NULL)
        RecordFrontWindow(window);
    CenterWindow(window);
    SendDlgItemMessageA(window, IDC_FS2002, BM_SETCHECK, BST_CHECKED, 0);
    return FALSE;
}

/* The chooser's dialog procedure: its opening, its commands and help
   requests, all of which ask for the one context of the chooser. */
INT_PTR CALLBACK ChooserDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        return OnChooserInit(window);
    case WM_COMMAND:
        return OnChooserCommand(window, wParam);
    case WM_HELP:
        ShowHelpContext(window, HELP_CHOOSER);
        return TRUE;
    }
    return FALSE;
}
