/* Finding the installed simulators in the registry, and the chosen one's
   folders. */
#ifndef VELMORA_SIMULATOR_H
#define VELMORA_SIMULATOR_H

#include <windows.h>

/* SimulatorKind codes; also the chooser's end codes. */
typedef int SimulatorKind;
enum {
    SIM_NONE = -1,
    SIM_FS2002 = 12,
    SIM_FS2004 = 13
};

enum {
    INSTALL_FS2002 = 1,
    INSTALL_FS2004 = 2
};

#define FS2002_KEY "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0"
#define FS2004_KEY "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0"
#define EXE_PATH_VALUE "EXE Path"

struct SimulatorInstalls {
    DWORD installFlags;
    int installCount;
    char installPath[2][1024];
};

/* The chosen simulator's install folder, as the registry gives it. */
extern char g_simulatorRoot[1024];
/* Which simulator that folder is: SIM_FS2002, SIM_FS2004, or SIM_NONE
   before the first choice. Set together with g_simulatorRoot. */
extern SimulatorKind g_simulatorKind;

void DetectSimulators(SimulatorInstalls *installs);
char *SimulatorPath(char *out, int outSize, const char *tail);
const char *SimulatorName(SimulatorKind kind);

#endif
