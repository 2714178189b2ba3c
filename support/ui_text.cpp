#include "support/ui_text.h"

#include "support/shell.h"

/* Copies the text id of the program's string table into out (size bytes,
   cut to fit) and returns out; a text that is not there gives "". The
   module is the program's, or the running image's before start-up has set
   it. */
char *LoadUiText(UINT id, char *out, int size)
{
    if (size <= 0)
        return out;
    out[0] = '\0';
    HINSTANCE module = g_instance != NULL ? g_instance : GetModuleHandleA(NULL);
    if (LoadStringA(module, id, out, size) <= 0)
        out[0] = '\0';
    return out;
}
