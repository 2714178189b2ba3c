#include "support/number_text.h"

/* Inserts insert into text before the character at position (0 up to the
   text's length) and returns text. The text's buffer must hold both strings
   and the terminating zero. The tail, terminator included, moves first,
   from its end, so that it is never overwritten before it has moved. */
char *InsertText(const char *insert, char *text, int position)
{
    int k = lstrlenA(insert);
    for (int i = lstrlenA(text); i >= position; i--)
        text[i + k] = text[i];
    for (int i = 0; i < k; i++)
        text[position + i] = insert[i];
    return text;
}

/* The separator that GetLocaleInfoA's answer gives: the first character of
   the buffer when the call succeeded (result not 0), else ".". A separator
   of two or more characters does not fit the two-character buffer, so the
   call fails and it becomes "." too. */
char SeparatorFromLocaleAnswer(int result, const char *buffer)
{
    if (result == 0)
        return '.';
    return buffer[0];
}

/* The system's thousands separator (the system's default locale, not the
   user's), or "." when it cannot be had in one character. */
char ThousandsSeparator(void)
{
    char buffer[2];
    buffer[0] = '\0';
    int result = GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_STHOUSAND, buffer, sizeof(buffer));
    return SeparatorFromLocaleAnswer(result, buffer);
}

/* Writes number in decimal into out; returns the number of digits. Done
   here because wsprintfA has no 64-bit conversion on every Windows. */
static int WriteDecimal(char *out, ULONGLONG number)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = (char)('0' + (int)(number % 10));
        number /= 10;
    } while (number != 0);
    for (int i = 0; i < n; i++)
        out[i] = digits[n - 1 - i];
    out[n] = '\0';
    return n;
}

/* Writes the number into out (NUMBER_TEXT_SIZE bytes) in decimal with
   separator between groups of three digits; returns out. A separator of
   '\0' leaves the digits ungrouped. */
char *FormatThousandsWith(char *out, ULONGLONG number, char separator)
{
    char separatorText[2];
    separatorText[0] = separator;
    separatorText[1] = '\0';
    /* at most 20 digits and 6 separators: far within the buffer */
    int n = WriteDecimal(out, number);
    while (n > 3) {
        n -= 3;
        InsertText(separatorText, out, n);
    }
    return out;
}

/* Writes the number into out (NUMBER_TEXT_SIZE bytes) grouped by the
   system's thousands separator; returns out. */
char *FormatThousands(char *out, ULONGLONG number)
{
    return FormatThousandsWith(out, number, ThousandsSeparator());
}
