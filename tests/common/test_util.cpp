#include "common/test_util.h"

#include <cstdio>

std::string EnvironmentValue(const char *name)
{
    char buffer[4096];
    DWORD got = GetEnvironmentVariableA(name, buffer, sizeof(buffer));
    if (got == 0 || got >= sizeof(buffer))
        return std::string();
    return std::string(buffer, got);
}

std::string MakeTempFolder(const std::string &tag)
{
    char base[MAX_PATH];
    GetTempPathA(sizeof(base), base);
    static int serial = 0;
    char name[MAX_PATH * 2];
    snprintf(name, sizeof(name), "%svelmora-%s-%lu-%d", base, tag.c_str(),
             GetCurrentProcessId(), ++serial);
    RemoveTree(name);
    CreateDirectoryA(name, NULL);
    return name;
}

void RemoveTree(const std::string &path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string child = path + "\\" + name;
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileA(child.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(path.c_str());
}

static void MakeParents(const std::string &path)
{
    for (size_t i = 3; i < path.size(); i++) {
        if (path[i] == '\\' || path[i] == '/')
            CreateDirectoryA(path.substr(0, i).c_str(), NULL);
    }
}

bool WriteFileBytes(const std::string &path, const std::string &bytes)
{
    MakeParents(path);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL);
    CloseHandle(file);
    return ok && written == bytes.size();
}

std::string ReadFileBytes(const std::string &path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, NULL) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

bool FileExists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string WindowsPathOf(const std::string &unixPath)
{
    if (unixPath.empty() || unixPath[0] != '/')
        return unixPath;
    std::string path = "Z:" + unixPath;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

bool IsCockpitSectionName(const std::string &name)
{
    if (name.size() <= 8 || lstrcmpiA(name.substr(0, 8).c_str(), "vcockpit") != 0)
        return false;
    return name.find_first_not_of("0123456789", 8) == std::string::npos;
}
