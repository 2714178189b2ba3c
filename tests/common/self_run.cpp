#include "common/self_run.h"

#include <windows.h>

int RunSelfCopy(const std::string &folder, const std::string &exeName, const std::string &filter)
{
    char self[MAX_PATH * 4];
    DWORD got = GetModuleFileNameA(NULL, self, sizeof(self));
    if (got == 0 || got >= sizeof(self))
        return -1;
    CreateDirectoryA(folder.c_str(), NULL);
    std::string copy = folder + "\\" + exeName;
    if (!CopyFileA(self, copy.c_str(), FALSE))
        return -1;

    std::string command = "\"" + copy + "\" --gtest_also_run_disabled_tests --gtest_filter=" + filter;
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process;
    if (!CreateProcessA(copy.c_str(), &command[0], NULL, NULL, TRUE, 0, NULL, NULL,
                        &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = (DWORD)-1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return (int)code;
}
