/* The texts that the program shows and builds (messages, status texts,
   column titles, labels): each lives in the string table of the resource
   script under its IDS_ id (res/resource.h), so that one place holds them
   all and a translation changes nothing else. */
#ifndef VELMORA_UI_TEXT_H
#define VELMORA_UI_TEXT_H

#include <windows.h>

/* Room for the longest text of the string table. */
#define UI_TEXT_SIZE 512

char *LoadUiText(UINT id, char *out, int size);

#endif
