#include "support/scan_gap.h"

#include "res/resource.h"
#include "support/ui_text.h"

/* Makes gap complete again, for a new reading. */
void ResetGap(ScanGap *gap)
{
    ZeroMemory(gap, sizeof(*gap));
}

/* Marks the reading that gap belongs to as incomplete because of path (kind
   a ScanGapKind). Only the first gap is kept; a null gap (a reader whose
   completeness nobody asks) notes nothing. */
void NoteGap(ScanGap *gap, int kind, const char *path)
{
    if (gap == NULL || gap->kind != SCAN_COMPLETE || kind == SCAN_COMPLETE)
        return;
    gap->kind = kind;
    lstrcpynA(gap->path, path != NULL ? path : "", sizeof(gap->path));
}

/* The string table's text of a gap kind of the aircraft containers, 0 for
   any other kind. */
static UINT ContainerReasonId(int kind)
{
    switch (kind) {
    case SCAN_GAP_SIM_CONFIG:
        return IDS_GAP_SIM_CONFIG;
    case SCAN_GAP_SIMOBJECTS_LIST:
        return IDS_GAP_SIMOBJECTS_LIST;
    case SCAN_GAP_ADDONS_LIST:
        return IDS_GAP_ADDONS_LIST;
    case SCAN_GAP_ADDON_XML:
        return IDS_GAP_ADDON_XML;
    case SCAN_GAP_NO_PACKAGE:
        return IDS_GAP_NO_PACKAGE;
    case SCAN_GAP_NO_CONTAINER:
        return IDS_GAP_NO_CONTAINER;
    case SCAN_GAP_CONTAINER_FILE:
        return IDS_GAP_CONTAINER_FILE;
    case SCAN_GAP_CONTAINER_LINK:
        return IDS_GAP_CONTAINER_LINK;
    case SCAN_GAP_NO_CONTAINER_PANELS:
        return IDS_GAP_NO_CONTAINER_PANELS;
    default:
        return 0;
    }
}

/* A sentence for the user on why a reading was incomplete. The reasons of
   the aircraft containers come from the string table, into one buffer that
   the next such call reuses. */
const char *ScanGapReason(int kind)
{
    static char reason[UI_TEXT_SIZE];
    UINT id = ContainerReasonId(kind);
    if (id != 0)
        return LoadUiText(id, reason, sizeof(reason));
    switch (kind) {
    case SCAN_GAP_EXCLUSION:
        return "The exclusion list exists but could not be read";
    case SCAN_GAP_PANEL:
        return "A panel file could not be read";
    case SCAN_GAP_FOLDER:
        return "A folder could not be listed";
    case SCAN_GAP_PATH:
        return "A path is too long to be read";
    case SCAN_GAP_LIST:
        return "A panel file holds more than can be read whole";
    case SCAN_GAP_MEMORY:
        return "There was not enough memory to read everything";
    case SCAN_GAP_NO_AIRCRAFT:
        return "The simulator's aircraft folder is missing";
    case SCAN_GAP_AIRCRAFT_FILE:
        return "The simulator's aircraft folder is a file, not a folder";
    case SCAN_GAP_AIRCRAFT_LINK:
        return "The simulator's aircraft folder is a link whose target cannot be reached";
    case SCAN_GAP_NO_PANELS:
        return "No panel file was found in the simulator's aircraft folder";
    case SCAN_GAP_MACRO:
        return "A panel file names a gauge through a macro that its [Strings] section does not define";
    default:
        return "";
    }
}
