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
    StringSet *gauges = LoadGaugeNames(argv[1]);
    CountTotals totals;
    DWORD before = PeakWorkingSetKb();
    double start = NowMs();
    CountPanels(aircraft, gauges, FALSE, &totals);
    double time = NowMs() - start;
    PrintFigure("count_platform_ms", time);
    PrintFigure("count_platform_matched", totals.matched);
    PrintFigure("count_platform_entries", totals.gaugeEntries);
    PrintFigure("count_platform_windows", totals.windows);
    PrintFigure("count_platform_open_ms", totals.openMs);
    PrintFigure("count_platform_catalogue_ms", totals.findMs);
    PrintFigure("count_platform_lists_ms", totals.listMs);
    PrintFigure("count_platform_values_ms", totals.valueMs);
    PrintFigure("count_platform_lowering_ms", totals.lowerMs);
    PrintFigure("count_platform_peak_growth_kb", (double)PeakWorkingSetKb() - before);
    return 0;
}
