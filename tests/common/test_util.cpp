#include "common/test_util.h"

#include <shlobj.h>

#include <cstdio>

std::string EnvironmentValue(const char *name)
{
    char buffer[4096];
    DWORD got = GetEnvironmentVariableA(name, buffer, sizeof(buffer));
    if (got == 0 || got >= sizeof(buffer))
        return std::string();
    return std::string(buffer, got);
}

/* A fresh, empty folder velmora-<tag>-<process>-<n> in base (ending in '\'). */
static std::string MakeFolderIn(const std::string &base, const std::string &tag)
{
    static int serial = 0;
    char name[MAX_PATH * 2];
    snprintf(name, sizeof(name), "%svelmora-%s-%lu-%d", base.c_str(), tag.c_str(),
             GetCurrentProcessId(), ++serial);
    RemoveTree(name);
    CreateDirectoryA(name, NULL);
    return name;
}

std::string MakeTempFolder(const std::string &tag)
{
    char base[MAX_PATH];
    GetTempPathA(sizeof(base), base);
    return MakeFolderIn(base, tag);
}

/* The drive that tools/wine-prefix maps for the tests. */
static const char SHORT_DRIVE[] = "V:";

std::string ShortDrive()
{
    DWORD attributes = GetFileAttributesA((std::string(SHORT_DRIVE) + "\\").c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? SHORT_DRIVE : "";
}

std::string MakeShortFolder(const std::string &tag)
{
    std::string drive = ShortDrive();
    return drive.empty() ? MakeTempFolder(tag) : MakeFolderIn(drive + "\\", tag);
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

std::string UnixPathOf(const std::string &windowsPath)
{
    typedef char *(CDECL * UnixNameFunction)(LPCWSTR);
    UnixNameFunction unixName =
        (UnixNameFunction)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    WCHAR wide[MAX_PATH * 4];
    if (unixName == NULL
        || MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, sizeof(wide) / sizeof(wide[0])) == 0)
        return std::string();
    char *name = unixName(wide);
    if (name == NULL)
        return std::string();
    std::string path = name;
    HeapFree(GetProcessHeap(), 0, name);
    return path;
}

/* The Unix folder of the short drive without a final '/', or empty. */
static const std::string &ShortDriveFolder()
{
    static std::string folder;
    static bool known = false;
    if (!known) {
        known = true;
        if (!ShortDrive().empty())
            folder = UnixPathOf(ShortDrive() + "\\");
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
    }
    return folder;
}

std::string WindowsPathOf(const std::string &unixPath)
{
    if (unixPath.empty() || unixPath[0] != '/')
        return unixPath;
    const std::string &shortFolder = ShortDriveFolder();
    std::string path;
    if (!shortFolder.empty() && unixPath.compare(0, shortFolder.size(), shortFolder) == 0
        && (unixPath.size() == shortFolder.size() || unixPath[shortFolder.size()] == '/'))
        path = ShortDrive() + (unixPath.size() == shortFolder.size() ? "/" : unixPath.substr(shortFolder.size()));
    else
        path = "Z:" + unixPath;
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

std::string RandomBytes(size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    unsigned state = seed;
    for (size_t i = 0; i < count; i++) {
        state = state * 1103515245u + 12345u;
        bytes[i] = (char)(state >> 16);
    }
    return bytes;
}

std::string Utf16Text(const std::string &text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (unsigned char c : text) {
        char unit[2] = { (char)c, '\0' };
        bytes += bigEndian ? unit[1] : unit[0];
        bytes += bigEndian ? unit[0] : unit[1];
    }
    return bytes;
}

std::string SystemFolder(int csidl)
{
    char folder[MAX_PATH] = "";
    if (SHGetFolderPathA(NULL, csidl, NULL, SHGFP_TYPE_CURRENT, folder) != S_OK)
        return std::string();
    return folder;
}
