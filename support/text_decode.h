/* Text files that Notepad and its like may have saved as Unicode: a file
   that starts with a byte-order mark (UTF-8, or UTF-16 in either byte order)
   is read as the text it holds and turned into the system code page one
   character at a time, as the platform's profile functions hand out such a
   file, with a map of the bytes whose character the code page cannot hold.
   A file without a mark is 8-bit text already and is taken as it is; a
   reader of a format that is UTF-8 by default (XML) asks IsUtf8BeyondAscii
   and decodes such text with DecodeUtf8Text. */
#ifndef VELMORA_TEXT_DECODE_H
#define VELMORA_TEXT_DECODE_H

#include <windows.h>

BOOL TextHasByteOrderMark(const BYTE *bytes, DWORD size);
char *DecodeMarkedText(const BYTE *bytes, DWORD size, DWORD *length, BYTE **lossy);
BOOL IsUtf8BeyondAscii(const BYTE *bytes, DWORD size);
char *DecodeUtf8Text(const BYTE *bytes, DWORD size, DWORD *length, BYTE **lossy);

#endif
