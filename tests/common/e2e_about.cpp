#include "common/e2e_about.h"

#include <cstdio>
#include <cstdlib>

#include <windows.h>

#include "common/test_util.h"
#include "res/resource.h"

std::string CopyrightOfResourceScript()
{
    std::string script = ReadFileBytes(WindowsPathOf(EnvironmentValue("VELMORA_SOURCE") + "/res/velmora.rc"));
    const std::string key = "VALUE \"LegalCopyright\", \"";
    size_t start = script.find(key);
    // Unreadable script and missing key both end here, since a search in empty text finds nothing.
    if (start == std::string::npos)
        return std::string();
    start += key.size();
    // The length runs up to the closing quote; without one, npos - start is still longer than the
    // rest, and substr stops at the end of the script.
    return script.substr(start, script.find('"', start) - start);
}

/* Whether number is digits in groups of three after a first group of one to
   three, the groups parted by separator ('\0': a single group). */
static bool IsGroupedNumber(const std::string &number, char separator)
{
    size_t start = 0;
    // With ',' the number 1,234,567 passes as the groups 1, 234 and 567, while 1234,567 fails on
    // its first group and 1,,234 on an empty one.
    for (int group = 0;; group++) {
        size_t end = separator == '\0' ? std::string::npos : number.find(separator, start);
        std::string digits = number.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        if (separator != '\0' && (group == 0 ? digits.size() > 3 : digits.size() != 3))
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

::testing::AssertionResult IsMemoryLine(const std::string &text, char separator)
{
    const std::string head = "Available memory to Windows: ";
    const std::string middle = " Kb (";
    size_t kb = text.find(middle);
    if (text.compare(0, head.size(), head) != 0 || kb == std::string::npos || text.size() < 2
        || text.compare(text.size() - 2, 2, "%)") != 0)
        return ::testing::AssertionFailure() << "not a memory line: \"" << text << "\"";
    // If the number is missing, kb can be 28, one less than the length of head; the difference
    // wraps, substr takes the rest of the text and the digit test rejects it.
    std::string number = text.substr(head.size(), kb - head.size());
    if (!IsGroupedNumber(number, separator))
        return ::testing::AssertionFailure() << "number \"" << number << "\" not grouped by '" << separator << "'";
    size_t percentStart = kb + middle.size();
    std::string percent = text.substr(percentStart, text.size() - 2 - percentStart);
    // The limit of three digits also keeps atoi in range: 100 passes, 101 and 1000 fail.
    if (percent.empty() || percent.size() > 3 || percent.find_first_not_of("0123456789") != std::string::npos
        || atoi(percent.c_str()) > 100)
        return ::testing::AssertionFailure() << "bad percentage \"" << percent << "\" in \"" << text << "\"";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsTheFreeMemory(const std::string &text)
{
    const std::string head = "Available memory to Windows: ";
    size_t kb = text.find(" Kb (");
    if (text.compare(0, head.size(), head) != 0 || kb == std::string::npos)
        return ::testing::AssertionFailure() << "not a memory line: \"" << text << "\"";
    unsigned long long shown = 0;
    // Skips whatever is not a digit, so each separator gives the same value: 1,234 and 1.234 both
    // become 1234.
    for (size_t i = head.size(); i < kb; i++) {
        if (text[i] >= '0' && text[i] <= '9')
            shown = shown * 10 + (unsigned long long)(text[i] - '0');
    }
    MEMORYSTATUSEX status;
    ZeroMemory(&status, sizeof(status));
    // The query fails unless the structure's size is set before the call.
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return ::testing::AssertionFailure() << "the memory query fails here";
    // Bytes to kilobytes, the unit of the line.
    unsigned long long free = status.ullAvailPhys >> 10;
    // With 12582912 Kb free, the accepted range is 6291456 to 25165824, so a line stuck at 4194304
    // is refused.
    if (shown < free / 2 || shown > free * 2)
        return ::testing::AssertionFailure() << "shows " << shown << " Kb free, the system says " << free
                                             << " Kb: \"" << text << "\"";
    return ::testing::AssertionSuccess();
}

std::string ExpectedWindowsLine()
{
    OSVERSIONINFOA version;
    ZeroMemory(&version, sizeof(version));
    version.dwOSVersionInfoSize = sizeof(version);
    if (!GetVersionExA(&version))
        return "Windows version unknown";
    const char *name = version.dwPlatformId == VER_PLATFORM_WIN32_NT        ? "Windows NT"
                       : version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? "Windows v9.x"
                                                                            : "MS Windows";
    char line[128];
    // Windows 9x puts the version in the high word of the build number, so only the low word is
    // printed: 0x040A08AE gives 2222.
    snprintf(line, sizeof(line), "%s ver. %lu.%lu (build %lu)", name, version.dwMajorVersion,
             version.dwMinorVersion, version.dwBuildNumber & 0xFFFF);
    return line;
}


std::vector<AboutLine> ExpectedAboutLines()
{
    return {
        { "product name", IDC_ABOUT_PRODUCT, "Velmora" },
        { "version line", IDC_ABOUT_VERSION, "Version 1. 1. 0. 2" },
        { "copyright", IDC_ABOUT_COPYRIGHT, CopyrightOfResourceScript() },
        { "Windows line", IDC_ABOUT_WINDOWS, ExpectedWindowsLine() },
    };
}
