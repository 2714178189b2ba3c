/* bench_platform_count ROOT: the scan's counting done through the
   platform's profile functions (one GetPrivateProfileStringA call per
   question, each going back to the file), on the simulator folder ROOT. */
#include <windows.h>
#include <stdio.h>

#include "bench/bench_common.h"
#include "sim/simulator.h"

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: bench_platform_count SIMULATOR-FOLDER\n");
        return 2;
    }
    lstrcpynA(g_simulatorRoot, argv[1], sizeof(g_simulatorRoot));
    char aircraft[2048];
    if (SimulatorPath(aircraft, sizeof(aircraft), "aircraft") == NULL)
        return 2;
    MeasureCounting("count_platform", argv[1], aircraft, FALSE);
    return 0;
}
