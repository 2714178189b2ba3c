/* What the About box's lines should read on this system, shared by its
   in-process and end-to-end tests. */
#ifndef VELMORA_E2E_ABOUT_H
#define VELMORA_E2E_ABOUT_H

#include <gtest/gtest.h>
#include <string>
#include <vector>

/* The LegalCopyright value of res/velmora.rc (VELMORA_SOURCE); empty when
   it cannot be read. */
std::string CopyrightOfResourceScript();
/* The Windows line that this system's version query gives. */
std::string ExpectedWindowsLine();
/* One line of the About box and what it should read on this system. */
struct AboutLine {
    const char *name;
    int id;
    std::string expected;
};
/* The product name, version, copyright and Windows lines as they should read. */
std::vector<AboutLine> ExpectedAboutLines();
/* Whether text is "Available memory to Windows: N Kb (P%)" with N grouped in
   threes by separator and P from 0 to 100. */
::testing::AssertionResult IsMemoryLine(const std::string &text, char separator);
/* Whether the kilobytes of a memory line are this machine's free physical
   memory as the 64-bit query gives it now, within a factor of two either
   way (other programs come and go meanwhile): a line that stops at 2 or
   4 GB on a machine with more free memory is not. */
::testing::AssertionResult ShowsTheFreeMemory(const std::string &text);

#endif
