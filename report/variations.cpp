#include "report/variations.h"

#include <string.h>

#include "audit/panel_count.h"
#include "report/report.h"
#include "support/memory.h"
#include "support/paths.h"
#include "support/profile.h"

/* Size of a folder or search path of the walk. */
#define VARIATION_FOLDER_SIZE 2048

/* Hands every titled variation of the aircraft.cfg at path to visit: each
   section whose lower-cased name contains "fltsim." and whose Title is not
   empty, in file order. A file is passed over when no list block can be
   had. */
static void VisitConfigFile(const char *path, VariationVisitor visit, void *context)
{
    char *names = (char *)BlockAlloc(REPORT_LIST_SIZE);
    if (names == NULL)
        return;
    ProfileFile config;
    ProfileOpen(&config, path);
    /* a cut "fltsim.10" at the end of a full list is never read as "fltsim.1" */
    EndNameList(names, ProfileSectionNames(&config, names, REPORT_LIST_SIZE));
    for (char *name = names; *name != '\0'; name += lstrlenA(name) + 1) {
        CharLowerA(name);
        if (strstr(name, "fltsim.") == NULL)
            continue;
        char title[VARIATION_TITLE_SIZE];
        if (ProfileValue(&config, name, "Title", "", title, sizeof(title)) == 0)
            continue;
        char panel[VARIATION_PANEL_SIZE];
        ProfileValue(&config, name, "panel", "", panel, sizeof(panel));
        char panelPath[REPORT_PANEL_PATH_SIZE];
        AircraftVariation variation;
        variation.configPath = path;
        variation.section = name;
        variation.title = title;
        variation.panel = panel;
        variation.panelPath = PanelFilePath(path, panelPath, panel);
        visit(context, &variation);
    }
    ProfileClose(&config);
    BlockFree(names);
}

/* Walks folder and every folder below it, depth first, as the Report does:
   every sub-folder before the folder's own aircraft.cfg. Hands each titled
   variation to visit (see VisitConfigFile). Paths that do not fit the
   buffers are passed over. */
void WalkAircraftVariations(const char *folder, VariationVisitor visit, void *context)
{
    char pattern[VARIATION_FOLDER_SIZE];
    char path[VARIATION_FOLDER_SIZE];
    WIN32_FIND_DATAA found;

    if (PathInFolder(pattern, sizeof(pattern), folder, "*.*") != NULL) {
        HANDLE search = FindFirstFileA(pattern, &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (IsSubFolderEntry(&found) &&
                    PathInFolder(path, sizeof(path), folder, found.cFileName) != NULL)
                    WalkAircraftVariations(path, visit, context);
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
    }

    if (PathInFolder(pattern, sizeof(pattern), folder, "aircraft.cfg") == NULL)
        return;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (PathInFolder(path, sizeof(path), folder, found.cFileName) != NULL)
            VisitConfigFile(path, visit, context);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}
