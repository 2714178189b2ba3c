/* Helpers shared by the tests: temporary folders and files, Wine paths. */
#ifndef VELMORA_TEST_UTIL_H
#define VELMORA_TEST_UTIL_H

#include <windows.h>
#include <string>

/* A fresh, empty folder below the system's temporary folder, named after
   tag; it is removed with everything in it by RemoveTree. */
std::string MakeTempFolder(const std::string &tag);
/* The tests' short drive, "V:", which tools/wine-prefix maps to a folder of
   the test prefix's own; empty when the prefix has none. Fixtures whose path
   lengths matter lie there, so that their paths are as short wherever the
   build tree lies. */
std::string ShortDrive();
/* A fresh, empty folder named after tag on the short drive (below the
   system's temporary folder when there is none). */
std::string MakeShortFolder(const std::string &tag);
void RemoveTree(const std::string &path);
/* Writes bytes to path, making missing folders; returns false on failure. */
bool WriteFileBytes(const std::string &path, const std::string &bytes);
/* Reads a whole file; empty when it cannot be read. */
std::string ReadFileBytes(const std::string &path);
bool FileExists(const std::string &path);
/* Turns a Unix path (as the build passes it) into one that Wine opens: on
   the short drive for a path in its folder, else on Z:. */
std::string WindowsPathOf(const std::string &unixPath);
/* Whether a section name is "VCockpit" followed by digits, in any case, as
   the reference readers of the tests take it (their names are plain ASCII). */
bool IsCockpitSectionName(const std::string &name);
/* The Unix path that Wine gives a Windows path; empty when it cannot. */
std::string UnixPathOf(const std::string &windowsPath);
/* count bytes of a seeded generator, every value from 0 to 255 among them
   (line breaks, tabs and NULs too): the same bytes for a seed every run. */
std::string RandomBytes(size_t count, unsigned seed);
/* The value of an environment variable, or empty. */
std::string EnvironmentValue(const char *name);
/* The system's folder csidl (CSIDL_APPDATA, CSIDL_COMMON_APPDATA,
   CSIDL_PERSONAL); empty when it is not known. */
std::string SystemFolder(int csidl);
/* text (ASCII or Latin-1, whose bytes are their code points) as UTF-16
   with its byte-order mark, little-endian unless bigEndian. */
std::string Utf16Text(const std::string &text, bool bigEndian = false);

#endif
