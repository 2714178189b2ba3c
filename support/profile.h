/* A reader for the program's own profile (INI) files: a panel.cfg or an
   aircraft.cfg is read whole once, kept in one memory block and indexed, and
   the three questions that the counting and the Report ask are answered from
   that block with the same results and the same cuts as
   GetPrivateProfileStringA gives on the same file. Section and key names
   match without regard to case as Windows matches them (the upper case of
   their characters, so that "\xe9" and "\xc9" match in code page 1252,
   not only A to Z). */
#ifndef VELMORA_PROFILE_H
#define VELMORA_PROFILE_H

#include <windows.h>

#include "support/scan_gap.h"

/* One section heading or key line, as offsets into the profile's block (the
   block may move while it is being built). */
struct ProfileSection {
    DWORD name;         /* offset of the NUL-ended name */
    DWORD firstKey;     /* index of its first key line */
    DWORD keyCount;
};

struct ProfileKey {
    DWORD name;         /* offset of the NUL-ended name */
    DWORD nameLength;   /* its length in the line, a NUL in it included */
    DWORD value;        /* offset of the NUL-ended value; PROFILE_NO_VALUE for
                           a line without "=" */
};

#define PROFILE_NO_VALUE 0xFFFFFFFFu
/* Size of every section-name and key-name list that ReadNameList reads
   (16 bytes short of 64 KiB). */
#define PROFILE_LIST_SIZE 65520

/* An open profile: the block holds the file's text, with names and values
   NUL-ended in place, followed by the section and key tables. An empty
   profile (no block) answers as a missing file does. */
struct ProfileFile {
    char *block;
    DWORD blockSize;
    ProfileSection *sections;
    DWORD sectionCount;
    ProfileKey *keys;
    DWORD keyCount;
    DWORD lossy;        /* offset of the map of a Unicode file's characters
                           that the code page cannot hold; 0 for none */
    DWORD openError;    /* why ProfileOpen could not read the file: the
                           system's error code, 0 when it was read */
    char platformPath[MAX_PATH];    /* a file too large for the reader (or for
                           the memory at hand) is answered by the platform's
                           profile functions from this path; empty otherwise */
};

char *ReadWholeFile(const char *path, DWORD *length, DWORD *error);
BOOL ProfileOpen(ProfileFile *profile, const char *path);
BOOL ProfileMissing(const ProfileFile *profile);
BOOL ProfileNamesMatch(const char *a, const char *b);
void ProfileClose(ProfileFile *profile);
DWORD ProfileSectionNames(const ProfileFile *profile, char *out, DWORD size);
DWORD ProfileKeyNames(const ProfileFile *profile, const char *section, char *out, DWORD size);
DWORD ProfileValue(const ProfileFile *profile, const char *section, const char *key,
                   const char *defaultValue, char *out, DWORD size);
char *ReadNameList(const ProfileFile *profile, const char *section, const char *path, ScanGap *gap);
const char *NextListName(const char *name);
DWORD EndNameList(char *list, DWORD count);

#endif
