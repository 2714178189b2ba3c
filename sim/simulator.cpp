#include <windows.h>

#include "sim/simulator.h"
#include "support/paths.h"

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
