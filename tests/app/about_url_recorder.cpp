/* Stands in for the browser in the About box's tests: the shell's "open"
   command for web addresses is pointed at this program, which appends its
   first argument and a line end to the file named by VELMORA_URL_RECORD
   and does nothing when that variable is not set. */
#include <windows.h>

int main(int argc, char **argv)
{
    char path[1024];
    DWORD got = GetEnvironmentVariableA("VELMORA_URL_RECORD", path, sizeof(path));
    if (got == 0 || got >= sizeof(path))
        return 1;
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    const char *argument = argc > 1 ? argv[1] : "";
    DWORD written = 0;
    WriteFile(file, argument, lstrlenA(argument), &written, NULL);
    WriteFile(file, "\r\n", 2, &written, NULL);
    CloseHandle(file);
    return 0;
}
