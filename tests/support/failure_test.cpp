/* The paragraph on the first failure of a batch, as Kill's and the Restore
   window's message boxes show it: the label, the path, the system's reason
   (or the error's number when the system has no text for it) and, for
   ERROR_ACCESS_DENIED only, the hint; all of it cut to the caller's buffer. */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/failure.h"

namespace {

/* FormatMessageA's text for error, its line ends trimmed, as the product
   shows it. */
std::string Reason(DWORD error)
{
    char text[512] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0,
                                  text, sizeof(text), NULL);
    std::string reason(text, length);
    while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n'))
        reason.pop_back();
    return reason;
}

const char kHint[] = "Run %s as administrator.";

TEST(AppendFirstFailure, LabelPathReasonAndTheHintOnlyWhenAccessWasDenied)
{
    const DWORD noText = 0x20001234;   /* a customer-defined code: no system text */
    ASSERT_EQ("", Reason(noText));
    struct {
        const char *name;
        DWORD error;
        std::string expected;
    } cases[] = {
        { "no error", 0, "Counts.\n\nFirst:\nC:\\g\\a.gau" },
        { "sharing violation", ERROR_SHARING_VIOLATION,
          "Counts.\n\nFirst:\nC:\\g\\a.gau\n" + Reason(ERROR_SHARING_VIOLATION) },
        { "access denied", ERROR_ACCESS_DENIED,
          "Counts.\n\nFirst:\nC:\\g\\a.gau\n" + Reason(ERROR_ACCESS_DENIED) + "\n\nRun Velmora as administrator." },
        { "no text for the error", noText, "Counts.\n\nFirst:\nC:\\g\\a.gau\nError 536875572." },
    };
    for (const auto &c : cases) {
        char text[1024] = "Counts.";
        AppendFirstFailure(text, sizeof(text), "First:", "C:\\g\\a.gau", c.error, kHint, "Velmora");
        EXPECT_EQ(c.expected, std::string(text)) << "case " << c.name;
    }
}

TEST(AppendFirstFailure, IsCutToTheBuffer)
{
    char text[24];
    FillMemory(text, sizeof(text), 'Z');
    lstrcpynA(text, "Counts.", 16);
    AppendFirstFailure(text, 16, "First:", "C:\\a\\long\\path.gau", ERROR_ACCESS_DENIED, kHint, "Velmora");
    EXPECT_STREQ("Counts.\n\nFirst:", text);
    EXPECT_EQ('Z', text[16]) << "wrote past the 16-byte buffer";
}

}  // namespace
