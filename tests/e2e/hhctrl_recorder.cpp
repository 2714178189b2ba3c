/* A stand-in for the system's HTML Help component: HtmlHelpA appends one
   line "<command> <context> <help file>" to the file named by the
   environment variable VELMORA_HELP_LOG and shows nothing. */
#include <windows.h>

extern "C" __declspec(dllexport) HWND WINAPI HtmlHelpA(HWND window, LPCSTR file, UINT command,
                                                       DWORD_PTR data);

extern "C" __declspec(dllexport) HWND WINAPI HtmlHelpA(HWND window, LPCSTR file, UINT command,
                                                       DWORD_PTR data)
{
    (void)window;
    char logPath[1024];
    DWORD length = GetEnvironmentVariableA("VELMORA_HELP_LOG", logPath, sizeof(logPath));
    if (length == 0 || length >= sizeof(logPath))
        return NULL;

    char line[1400];
    int size = wsprintfA(line, "%u %lu %.1300s\r\n", command, (unsigned long)data,
                         file != NULL ? file : "(null)");
    HANDLE log = CreateFileA(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (log == INVALID_HANDLE_VALUE)
        return NULL;
    DWORD written = 0;
    WriteFile(log, line, (DWORD)size, &written, NULL);
    CloseHandle(log);
    return NULL;
}
