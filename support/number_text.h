/* Numbers as the user reads them: decimal digits grouped by threes with
   the system's thousands separator. */
#ifndef VELMORA_NUMBER_TEXT_H
#define VELMORA_NUMBER_TEXT_H

#include <windows.h>

/* Room for the longest number with its separators and terminator. */
#define NUMBER_TEXT_SIZE 32

char *InsertText(const char *insert, char *text, int position);
char ThousandsSeparator(void);
char SeparatorFromLocaleAnswer(int result, const char *buffer);
char *FormatThousandsWith(char *out, ULONGLONG number, char separator);
char *FormatThousands(char *out, ULONGLONG number);

#endif
