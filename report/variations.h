/* The aircraft variations of a simulator's aircraft folder: every titled
   fltsim section of every aircraft.cfg in it and below it, with the panel
   file that the section names, read as the Report reads them. */
#ifndef VELMORA_VARIATIONS_H
#define VELMORA_VARIATIONS_H

#include <windows.h>

/* Size of a variation's title (at most 79 characters) and of its panel
   value (at most 15). */
#define VARIATION_TITLE_SIZE 80
#define VARIATION_PANEL_SIZE 16

/* One titled variation, as the walk hands it on. */
struct AircraftVariation {
    const char *configPath;     /* its aircraft.cfg */
    const char *section;        /* its section's name, lower-cased */
    const char *title;          /* never empty */
    const char *panel;          /* the panel value as read, "" for none */
    const char *panelPath;      /* the panel file it selects (PanelFilePath),
                                   null when that path does not fit */
};

typedef void (*VariationVisitor)(void *context, const AircraftVariation *variation);

void WalkAircraftVariations(const char *folder, VariationVisitor visit, void *context);

#endif
