#include "support/scan_gap.h"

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

/* A sentence for the user on why a reading was incomplete. */
const char *ScanGapReason(int kind)
{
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
