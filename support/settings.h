/* The settings file beside the program: its path with the extension ".ini". */
#ifndef VELMORA_SETTINGS_H
#define VELMORA_SETTINGS_H

/* The section of every setting of the program. */
#define SETTINGS_SECTION "Settings"

int ReadSetting(const char *section, const char *key, int defaultValue);
void WriteSetting(const char *section, const char *key, int value);

#endif
