/* The profile reader against the platform: every question that the counting
   and the Report ask is put to both the reader and GetPrivateProfileStringA
   on the same file, for a table of tricky files and for generated ones, and
   the first difference fails the test with the file, the question and both
   answers. */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/test_util.h"
#include "support/profile.h"

namespace {

// Keeps NUL bytes inside the text, where a plain conversion would stop at the first one. It needs
// a literal or an array, since sizeof a pointer would give the pointer's size.
#define BYTES(literal) std::string(literal, sizeof(literal) - 1)

const DWORD kGuard = 8;          /* bytes past the buffer that nobody may write */
// The largest buffer size that the questions start from; g_buffer is sized by it.
const DWORD kLargest = 65520;
// Laid over the buffer before each question. A byte that still holds it counts as unwritten when
// an answer is described.
const unsigned char kFill = 0xA5;

// Makes bytes printable for messages. A line feed is shown and also breaks the line, so a file
// prints line by line; a backslash turns into \x5c, so it cannot be mistaken for the start of an
// escape.
std::string Escaped(const std::string &bytes, size_t limit = 4000)
{
    std::string text;
    char hex[8];
    for (size_t i = 0; i < bytes.size() && i < limit; i++) {
        // Without the cast a high byte could be negative, and \xe9 would print with leading f
        // digits.
        unsigned char c = (unsigned char)bytes[i];
        if (c == '\n') {
            text += "\\n\n";
        } else if (c >= 32 && c < 127 && c != '\\') {
            text += (char)c;
        } else {
            snprintf(hex, sizeof(hex), "\\x%02x", c);
            text += hex;
        }
    }
    if (bytes.size() > limit)
        text += "...(" + std::to_string(bytes.size()) + " bytes)";
    return text;
}

/* One question: section names (section null), the key names of a section
   (key null) or a value. */
struct Question {
    // The pointers are borrowed, so the names must outlive the question.
    const char *section;
    const char *key;
    const char *defaultValue;
    DWORD size;
};

struct Answer {
    DWORD result;
    // Holds size + kGuard bytes. As all of them are compared, a stray byte after the terminator or
    // past the buffer is a difference even if the texts agree.
    std::string bytes;          /* the whole buffer and its guard */
};

std::string Describe(const Question &q)
{
    // Written like the call itself, with NULL kept apart from an empty name, so that a failing
    // question can be repeated by hand.
    std::string text = "GetPrivateProfileStringA(";
    text += q.section ? "\"" + Escaped(q.section) + "\"" : std::string("NULL");
    text += ", ";
    text += q.key ? "\"" + Escaped(q.key) + "\"" : std::string("NULL");
    text += ", ";
    text += q.defaultValue ? "\"" + Escaped(q.defaultValue) + "\"" : std::string("NULL");
    text += ", size " + std::to_string(q.size) + ")";
    return text;
}

std::string DescribeAnswer(const Answer &a, DWORD size)
{
    /* show the written part: up to the first byte still as filled */
    size_t shown = 0;
    // Text that itself holds the fill byte ends the display early; this touches the message only,
    // not the comparison.
    while (shown < a.bytes.size() && shown < size + 2 && (unsigned char)a.bytes[shown] != kFill)
        shown++;
    // Takes one byte beyond the written part, so the message shows where the untouched buffer
    // begins.
    return "returned " + std::to_string(a.result) + ", buffer \"" +
           Escaped(a.bytes.substr(0, shown + (shown < a.bytes.size() ? 1 : 0)), 300) + "\"";
}

// Shared by both ways of asking. Each answer is copied out before the next question fills the
// buffer again, and a question's size must leave room for the guard.
std::vector<char> g_buffer(kLargest + 4096 + kGuard);

Answer AskPlatform(const std::string &path, const Question &q)
{
    // Both sides start from the same bytes, so bytes that neither of them writes compare equal.
    std::fill(g_buffer.begin(), g_buffer.begin() + q.size + kGuard, (char)kFill);
    Answer a;
    a.result = GetPrivateProfileStringA(q.section, q.key, q.defaultValue, g_buffer.data(),
                                        q.size, path.c_str());
    a.bytes.assign(g_buffer.data(), q.size + kGuard);
    return a;
}

Answer AskReader(const ProfileFile *profile, const Question &q)
{
    std::fill(g_buffer.begin(), g_buffer.begin() + q.size + kGuard, (char)kFill);
    Answer a;
    // A null section is tested before a null key, as it asks for the section names whatever the
    // key is. The default is passed on for values only.
    if (q.section == NULL)
        a.result = ProfileSectionNames(profile, g_buffer.data(), q.size);
    else if (q.key == NULL)
        a.result = ProfileKeyNames(profile, q.section, g_buffer.data(), q.size);
    else
        a.result = ProfileValue(profile, q.section, q.key, q.defaultValue, g_buffer.data(), q.size);
    a.bytes.assign(g_buffer.data(), q.size + kGuard);
    return a;
}

/* The names of a list answer, up to its returned length (a cut list may
   end in a cut name). */
std::vector<std::string> NamesOf(const Answer &a)
{
    std::vector<std::string> names;
    size_t i = 0;
    // Each name ends in a NUL that the result counts. For "a", NUL, "b", NUL the result is 4: i
    // goes from 0 to 2 to 4 and gives the two names. A NUL at once gives an empty name, which is
    // kept.
    while (i < a.result && i < a.bytes.size()) {
        size_t end = a.bytes.find('\0', i);
        // Stops at a name that runs on past the counted part. One whose NUL lies exactly at the
        // result is still taken.
        if (end == std::string::npos || end > a.result)
            break;
        names.push_back(a.bytes.substr(i, end - i));
        i = end + 1;
    }
    return names;
}

/* Puts every question about one file to both and returns the first
   difference, described, or "" when all answers agree. extraSections and
   extraKeys are asked besides what the file lists (missing names, other
   cases). thorough adds the buffer sizes 0 and 1 and the sizes around each
   list's exact length. */
struct FileCheck {
    std::string path;
    // Not owned: it points to the caller's text and serves only the message about a difference.
    const std::string *content;
    ProfileFile profile;
    // Empty as long as the answers agree; checking stops once it is set.
    std::string difference;
    int questions;
    int expectedDifferences;
};

/* TRUE when name holds a letter beyond A to Z that has another case in the
   code page (such as \xe9 and \xc9 in code page 1252). */
bool HasWideCaseLetter(const char *name)
{
    // Null is accepted because list questions pass a null section or key.
    for (; name != NULL && *name != '\0'; name++) {
        unsigned char c = (unsigned char)*name;
        // Plain ASCII and lead bytes of double-byte characters are not what this looks for.
        if (c < 0x80 || IsDBCSLeadByte(c))
            continue;
        char upper[2] = {(char)c, 0}, lower[2] = {(char)c, 0};
        CharUpperBuffA(upper, 1);
        CharLowerBuffA(lower, 1);
        // Both directions are tried, since the letter may itself be the capital or the small one.
        // In code page 1252 \xe9 changes when raised and \xc9 when lowered, while the blank \xa0
        // changes in neither.
        if (upper[0] != (char)c || lower[0] != (char)c)
            return true;
    }
    return false;
}

/* The one way in which the reader answers otherwise than Wine's own profile
   functions, by design: Windows matches section and key names in either case
   also for letters beyond A to Z, Wine only as written, and the reader
   matches as Windows does (a narrower match would count fewer gauge entries
   than the simulator loads). Such a difference can only come from a question
   whose section or key name holds such a letter; the reader's answers to
   those are checked case by case in MatchesNamesAsWindowsDoes. */
bool ExpectedDifference(const Question &q)
{
    return HasWideCaseLetter(q.section) || HasWideCaseLetter(q.key);
}

// Puts one question to both sides. The result is false only for a difference that is not expected,
// with its description left in check. The platform's answer is handed out even then, so callers
// build further questions from the platform's lists and not from the reader's.
bool Ask(FileCheck &check, const Question &q, Answer *platformAnswer = NULL)
{
    Answer platform = AskPlatform(check.path, q);
    Answer reader = AskReader(&check.profile, q);
    check.questions++;
    if (platformAnswer != NULL)
        *platformAnswer = platform;
    if (platform.result == reader.result && platform.bytes == reader.bytes)
        return true;
    // A question for the section names has no name to match, so a difference there is never
    // excused.
    if (q.section != NULL && ExpectedDifference(q)) {
        check.expectedDifferences++;
        return true;
    }
    check.difference = Describe(q) + "\n  platform " + DescribeAnswer(platform, q.size) +
                       "\n  reader   " + DescribeAnswer(reader, q.size) + "\n  file: \"" +
                       Escaped(*check.content) + "\"";
    return false;
}

/* Asks a list question at every size and returns the full list. */
bool AskList(FileCheck &check, const char *section, bool thorough, std::vector<std::string> *names)
{
    // The first question uses the largest buffer, because the names it yields and its returned
    // length decide what is asked next.
    Question q = {section, NULL, NULL, kLargest};
    Answer full;
    if (!Ask(check, q, &full))
        return false;
    *names = NamesOf(full);
    // Small sizes force cuts. At 2 a list has room for no more than its two closing NULs.
    std::vector<DWORD> sizes = {2, 16, 80};
    if (thorough) {
        sizes.push_back(0);
        sizes.push_back(1);
        // The result leaves out the list's closing NUL, so the list needs result + 1 bytes. For
        // one name of two letters the result is 3, and the sizes 3, 4 and 5 are one too small,
        // exact and one to spare.
        sizes.push_back(full.result);
        sizes.push_back(full.result + 1);
        sizes.push_back(full.result + 2);
    }
    for (DWORD size : sizes) {
        q.size = size;
        if (!Ask(check, q))
            return false;
    }
    return true;
}

std::string CheckFile(const std::string &path, const std::string &content,
                      const std::vector<std::string> &extraSections,
                      const std::vector<std::string> &extraKeys, bool thorough, int *questions)
{
    FileCheck check;
    check.path = path;
    check.content = &content;
    check.questions = 0;
    check.expectedDifferences = 0;
    // Returns before the reader is opened, so there is nothing to close yet.
    if (!WriteFileBytes(path, content))
        return "cannot write " + path;
    // The return value is not needed here: a reader that wrongly failed to open would answer as
    // for a missing file and differ wherever the file has names.
    ProfileOpen(&check.profile, path.c_str());

    std::vector<std::string> sections;
    if (AskList(check, NULL, thorough, &sections)) {
        // Compares the exact bytes, so "S" and "s" are both asked, while a heading that the file
        // repeats in the same spelling is asked once.
        std::set<std::string> asked;
        std::vector<std::string> sectionNames = sections;
        sectionNames.insert(sectionNames.end(), extraSections.begin(), extraSections.end());
        for (const std::string &section : sectionNames) {
            if (!asked.insert(section).second)
                continue;
            std::vector<std::string> keys;
            // On failure the description is already stored, so leaving the loop is enough.
            if (!AskList(check, section.c_str(), thorough, &keys))
                break;
            // Marks where the file's own keys end and the extra ones begin; the loop below asks
            // the two groups at different sizes.
            size_t listed = keys.size();
            keys.insert(keys.end(), extraKeys.begin(), extraKeys.end());
            std::set<std::string> askedKeys;
            bool same = true;
            for (size_t k = 0; k < keys.size(); k++) {
                const std::string &key = keys[k];
                // Passes over empty names and names already asked. An extra key that the file
                // lists too is therefore asked once, as a listed key.
                if (key.empty() || !askedKeys.insert(key).second)
                    continue;
                /* listed keys at every size, the others at one */
                std::vector<DWORD> sizes = {2, 16, 80, kLargest};
                if (k >= listed)
                    sizes = {80};
                // From the 41st key of a section on, one ordinary size is enough; otherwise the
                // file with 2500 keys would multiply the questions.
                if (thorough && askedKeys.size() > 40)
                    sizes = {80};
                if (thorough) {
                    // Added after the choice above, so the two smallest sizes are asked for late
                    // and extra keys as well.
                    sizes.push_back(0);
                    sizes.push_back(1);
                }
                for (DWORD size : sizes) {
                    Question q = {section.c_str(), key.c_str(), "", size};
                    // The assignment is meant: the result has to outlast the loop, because the
                    // steps below go on only if it is still true.
                    if (!(same = Ask(check, q)))
                        break;
                }
                if (same && thorough) {
                    // The default ends in blanks, so the treatment of its tail is compared too.
                    // The null default follows as a question of its own.
                    Question q = {section.c_str(), key.c_str(), "dflt \t", 80};
                    same = Ask(check, q);
                    if (same) {
                        Question n = {section.c_str(), key.c_str(), NULL, 80};
                        same = Ask(check, n);
                    }
                }
                // Together with the same test after the key loop this carries the failure out
                // through both loops.
                if (!same)
                    break;
            }
            if (!same)
                break;
        }
    }
    // Reached whether the answers agreed or not, so the reader's memory is released in both cases.
    ProfileClose(&check.profile);
    DeleteFileA(path.c_str());
    *questions += check.questions;
    return check.difference;
}

// The content is a string and not a pointer, as some files hold NUL bytes.
struct TrickyFile {
    const char *name;
    std::string content;
};

class ProfileReader : public ::testing::Test {
protected:
    void SetUp() override { folder = MakeTempFolder("profile"); }
    void TearDown() override { RemoveTree(folder); }
    std::string folder;
};

// Asked of each tricky file: names it lacks, other spellings of names it has, names with blanks
// around them and the empty name. Those with \xc9 or \xe9 may differ as ExpectedDifference allows.
const std::vector<std::string> kExtraSections = {"missing section", "WINDOW TITLES", "window00",
                                                 "FLTSIM.0", "S\xc9", "s\xe9", "", " s",
                                                 "s\t", " Window Titles "};
// Includes "noequals", which one file has as a line without "=", and names with a blank or a
// control byte at an end.
const std::vector<std::string> kExtraKeys = {"missing key", "GAUGE00", "title", "K\xc9",
                                             "noequals", "k", " k", "k\x1a", " Window00 "};
/* fewer for the generated files, whose names come from small pools anyway */
const std::vector<std::string> kGeneratedSections = {"missing section", "WINDOW TITLES",
                                                     "window00", "s\xe9"};
const std::vector<std::string> kGeneratedKeys = {"missing key", "GAUGE00", "noequals"};

std::string Utf16(const std::string &ansi, bool bigEndian)
{
    // One unit per byte is enough, as a double-byte character turns two bytes into one unit. The
    // count returned by the conversion, not this size, bounds the loop below.
    std::wstring wide(ansi.size(), L'\0');
    int count = MultiByteToWideChar(CP_ACP, 0, ansi.data(), (int)ansi.size(), &wide[0],
                                    (int)wide.size());
    // The byte order mark comes first. For an empty text the conversion returns 0, and the mark is
    // all there is.
    std::string bytes = bigEndian ? BYTES("\xfe\xff") : BYTES("\xff\xfe");
    for (int i = 0; i < count; i++) {
        char low = (char)(wide[i] & 0xFF);
        char high = (char)(wide[i] >> 8);
        // Starts from a one-character string because adding two chars would add their numbers.
        // \xe9 becomes the bytes E9 00, or 00 E9 in big-endian order.
        bytes += bigEndian ? std::string(1, high) + low : std::string(1, low) + high;
    }
    return bytes;
}

/* The bytes of a UTF-16 (little-endian) text given as wide characters. */
std::string Utf16Of(const std::wstring &wide)
{
    std::string bytes;
    // Adds no mark of its own: a caller that wants one begins the text with \xfeff, which comes
    // out as FF FE. Surrogates are written unit by unit, so a lone one passes through unchanged.
    for (wchar_t c : wide) {
        bytes += (char)(c & 0xFF);
        bytes += (char)((c >> 8) & 0xFF);
    }
    return bytes;
}

TEST_F(ProfileReader, AnswersTrickyFilesAsThePlatformDoes)
{
    // Longer than the 80-byte buffer, so the value, the key and the heading made from it are cut
    // at most sizes.
    std::string longValue(300, 'v');
    std::string longKeys;
    // The names have 29 characters before the number, so with their NULs the list takes over 75000
    // bytes and is cut even at the largest size asked.
    for (int i = 0; i < 2500; i++)
        longKeys += "gauge_entry_with_a_long_name_" + std::to_string(i) + "=x\r\n";
    // Some literals are split right after an escape, because the digits that follow would be read
    // as part of it: \0 before 2 would become the single byte \02, and \xff1d would take in the
    // letter a.
    const TrickyFile files[] = {
        {"panel layout",
         "[Window Titles]\r\nWindow00=Main Panel\r\nWindow01=Radios\r\n[Window00]\r\n"
         "file=main.bmp\r\nGauge00=Needles!Speed,10,20,60,60\r\ngauge01=needles!Altitude,80,20\r\n"
         "[Window01]\r\ngauge00=compass,150,20,40,40\r\n[Extra01]\r\ngauge00=x\r\n"},
        {"case of names", "[Window Titles]\r\nWINDOW00=a\r\n[window00]\r\nGAUGE00=A!b\r\ngauge00=c\r\n"},
        {"key twice", "[s]\r\nk=first\r\nK=second\r\nk=third\r\n"},
        {"repeated section", "[S]\r\na=1\r\n[T]\r\nb=2\r\n[s]\r\nc=3\r\na=9\r\n[S]\r\nd=4\r\n"},
        {"blanks around", "  [  s  ]  \r\n \t k \t = \t v \t \r\n\x0b" "k2\x0b=\x0bv2\x0b\r\n"
                          "\x1a" "k3\x1a=\x1av3\x1a\r\n\xa0k4\xa0=\xa0v4\xa0\r\n"},
        {"quotes",
         "[s]\r\nq1=\"\"\r\nq2=\"\r\nq3=\"a'\r\nq4= \" a \" \r\nq5=\"a\"b\"\r\nq6=''\r\n"
         "q7=\"'a'\"\r\nq8=x\"a\"\r\nq9='b'\r\n\"q10\"=v\r\n"},
        {"lines without =", "[s]\r\nnoequals\r\nk\r\nk=v\r\nm=1\r\n  lone  \r\n"},
        {"comments", "[s]\r\n;c=1\r\n  ;d=2\r\n#h=3\r\nk;x=4\r\nk5 = ; v\r\n;\r\n[;t]\r\nz=1\r\n"},
        {"equals", "[s]\r\n=novalue\r\n = v2\r\nk==v\r\nk2=a=b\r\n"},
        {"headings", "[a]b]\r\nk1=v1\r\n[noclose\r\nk2=v2\r\n[lead]  tail\r\nk3=v3\r\n[x[y]\r\n"
                     "k4=v4\r\n[]\r\nk5=v5\r\n[ ]\r\nk6=v6\r\n[a=b]\r\nk7=v7\r\n[noclose=x\r\n"},
        {"keys before any heading", "k0=v0\r\nk1=v1\r\n[s]\r\nk2=v2\r\n"},
        {"CR line ends", "[s]\rk1=v1\rk2=v2\r[t]\rk3=v3\r"},
        {"LF line ends", "[s]\nk1=v1\nk2=v2\n[t]\nk3=v3\n"},
        {"mixed line ends", "[s]\r\r\nk=v\r\r\nk2=v2\n\r[t]\n\rk3=v3\r\n\n\nk4=v4"},
        {"no final line end", "[s]\r\nk=last"},
        {"empty file", ""},
        {"empty value", "[s]\r\nk=\r\nk2=   \r\nk3=\"\"\r\n"},
        {"NUL bytes", BYTES("[s]\r\nk1=v\0x\r\nk\0" "2=v2\r\nk 3 \0 x=v3\r\nk4=a \0 b\r\n\0k5=v5\r\n"
                            "[t\0u]\r\nk6=v6\r\n\0[w]\r\nk7=v7\r\n[ \0 ]\r\nk8=\"a\0b\"\r\n")},
        {"high bytes",
         "[S\xe9]\r\nK\xc9=V\xe9\r\n[s\xc9]\r\nx=1\r\n[\x8a\x9a]\r\n\x80\xff=\xfe\x81\r\n"
         "[\xe9]\r\n\xc9=up\r\n\xe9=low\r\n"},
        {"long line", "[s]\r\nk=" + longValue + "\r\n" + longValue + "=v\r\n[" + longValue + "]\r\nk=2\r\n"},
        {"list longer than the buffer", "[s]\r\n" + longKeys},
        {"UTF-8 mark", BYTES("\xef\xbb\xbf[s\xc3\xa9]\r\nk\xc3\xa9=v\xc3\xa9\xe2\x82\xac\xe4\xb8\xad\r\n"
                             "bad=\xff\xfe\r\n[S\xc3\x89]\r\nx=1\r\n")},
        {"UTF-8 mark only", BYTES("\xef\xbb\xbf")},
        {"UTF-8 without mark", "[s\xc3\xa9]\r\nk=v\xc3\xa9\r\n"},
        {"UTF-16 mark", Utf16("[s\xe9]\r\nk1=v\xe9\r\nGauge00=n!a,1\r\n[t]\r\nk=\"q\"\r\n", false)},
        {"UTF-16 big-endian mark", Utf16("[s\xe9]\r\nk1=v\xe9\r\n[t]\r\nk=2\r\n", true)},
        {"UTF-16 odd length", Utf16("[s]\r\nk=v\r\n", false) + "A"},
        {"UTF-16 without mark", Utf16("[s]\r\nk=v\r\n", false).substr(2)},
        {"UTF-16 beyond the code page",
         Utf16Of(L"\xfeff[s]\r\nk\x0100=v\x0100\r\nk\xff1d" L"a=b\r\n\x2002k2\x2002=\x3000v\x3000\r\n"
                 L"\xff3bt\xff3d\r\n\xd83d\xde00=x\r\nk3=\xd83d\xde00\xd800\r\n\xfeffk4=v\r\n[\x4e2d]\r\nz=1\r\n[s\x4e2d]\r\ny=2\r\n")},
    };
    int questions = 0;
    for (const TrickyFile &file : files) {
        SCOPED_TRACE(file.name);
        std::string difference = CheckFile(folder + "\\tricky.ini", file.content, kExtraSections,
                                           kExtraKeys, true, &questions);
        ASSERT_EQ("", difference) << "case " << file.name;
    }
    // Guards against a pass without work, for instance if the lists came back empty and hardly a
    // question was asked.
    EXPECT_GT(questions, 1000);
}

/* Section and key names match in either case as on Windows, letters beyond
   A to Z included (in code page 1252 here); other bytes match only
   themselves. */
TEST_F(ProfileReader, MatchesNamesAsWindowsDoes)
{
    // The high bytes below are these letters in this code page only; in another one the expected
    // matches would not hold.
    if (GetACP() != 1252)
        GTEST_SKIP() << "the names below are letters of code page 1252";
    std::string path = folder + "\\names.ini";
    // The first two headings are one name to Windows. The first in the file answers for both, so
    // asking for "s\xc9" lists K\xc9 and not x, although the second heading has exactly that
    // spelling.
    ASSERT_TRUE(WriteFileBytes(path, "[S\xe9]\r\nK\xc9=V\xe9\r\n[s\xc9]\r\nx=1\r\n"
                                     "[Fen\xeatre]\r\ngauge00=a\r\n[\xe9t\xe9]\r\nk=summer\r\n"
                                     "[\xff]\r\nk=y\r\n"));
    ProfileFile profile;
    ASSERT_TRUE(ProfileOpen(&profile, path.c_str()));
    struct {
        const char *section;
        const char *key;        /* null: the section's key names */
        // List answers are given with their length, so that the NUL after the name is part of the
        // comparison.
        std::string answer;
    } cases[] = {
        {"s\xc9", NULL, std::string("K\xc9\0", 3)},
        {"S\xe9", NULL, std::string("K\xc9\0", 3)},
        {"FEN\xcaTRE", NULL, std::string("gauge00\0", 8)},
        {"s\xe9", "k\xe9", "V\xe9"},
        {"S\xc9", "K\xe9", "V\xe9"},
        {"\xc9T\xc9", "k", "summer"},
        {"\x9f", "k", "y"},            /* the capital of \xff */
        {"\xe8t\xe9", "k", ""},        /* another accent is another letter */
        {"s\xe8", NULL, ""},
        {"\xe9t\xe9 ", "k", "summer"}, /* value questions trim the names */
    };
    for (const auto &c : cases) {
        char out[64];
        memset(out, 0, sizeof(out));
        // A list's result counts the NUL after each name, a value's result leaves its terminator
        // out.
        DWORD got = c.key == NULL ? ProfileKeyNames(&profile, c.section, out, sizeof(out))
                                  : ProfileValue(&profile, c.section, c.key, "", out, sizeof(out));
        // Escaping both sides lets NULs and high bytes appear in the failure message.
        EXPECT_EQ(Escaped(c.answer), Escaped(std::string(out, got)))
            << "section " << Escaped(c.section) << " key " << (c.key ? Escaped(c.key) : "(list)");
        // Whatever the case rules do, a name has to match itself.
        EXPECT_TRUE(ProfileNamesMatch(c.section, c.section)) << Escaped(c.section);
    }
    EXPECT_TRUE(ProfileNamesMatch("VCOCKPIT01", "vcockpit01"));
    EXPECT_TRUE(ProfileNamesMatch("Fen\xeatre", "FEN\xcaTRE"));
    // A name that is only the beginning of the other does not match.
    EXPECT_FALSE(ProfileNamesMatch("Fen\xeatre", "FEN\xcaTR"));
    // Two different accents stay two letters; only the case is ignored.
    EXPECT_FALSE(ProfileNamesMatch("\xe9", "\xe8"));
    ProfileClose(&profile);
}

/* A small fixed-seed generator, the same on every run. */
struct Generator {
    // The whole state. Each draw moves it on, so one draw more or less changes everything
    // generated after it, in the same file and in the later ones.
    unsigned state;
    unsigned Next()
    {
        // Unsigned arithmetic wraps around by definition, so the overflow is harmless and the
        // sequence repeats exactly.
        state = state * 1103515245u + 12345u;
        // Gives 0 to 32767 from the upper half of the state, because the low bits of such a
        // generator repeat after short cycles.
        return (state >> 16) & 0x7FFF;
    }
    // Gives 0 to n - 1. n must be above zero, as it is the divisor.
    int Below(int n) { return (int)(Next() % (unsigned)n); }
    // Chance(25) holds for the draws 0 to 24 of 0 to 99.
    bool Chance(int percent) { return Below(100) < percent; }
    // The pool must not be empty, or Below would divide by zero.
    const char *Pick(const std::vector<const char *> &from) { return from[Below((int)from.size())]; }
};

// Several names differ only in case, so repeated sections turn up often and the choice between
// them is tested. Others hold a bracket or nothing at all.
const std::vector<const char *> kSectionPool = {
    "Window Titles", "WINDOW TITLES", "Window00", "window00", "WINDOW01", "Window01", "fltsim.0",
    "FLTSIM.1", "s\xe9", "S\xc9", "", "a]b", "x[y", "Vcockpit01"};
const std::vector<const char *> kKeyPool = {
    "Window00", "window01", "gauge00", "Gauge00", "GAUGE01", "title", "Title", "panel", "k\xe9",
    "K\xc9", "#h", "", "file", "size_mm", "[k"};
// Covers paired, single and lone quotes, empty text, commas alone and signs that mean something
// elsewhere in a line.
const std::vector<const char *> kValuePool = {
    "Needles!Speed,10,20,60,60", "\"quoted\"", "'q'", "\"", "", ",,,", "a=b", "; c", "!!x,1",
    "compass,150,20", "Main Panel", "\"a\"b\"", "ifr"};
// The empty entry means that a decoration, once chosen, may still add nothing.
const std::vector<const char *> kBlankPool = {" ", "\t", "\x0b", "\x1a", "\xa0", "  ", ""};
const std::vector<const char *> kLineEndPool = {"\r\n", "\n", "\r", "\r\r\n", "\n\r"};

// Puts a blank before and after the text, each with a chance of one in four. Nested calls place
// blanks both inside and outside brackets or around the "=".
std::string Decorated(Generator &g, const std::string &text)
{
    std::string out;
    if (g.Chance(25))
        out += g.Pick(kBlankPool);
    out += text;
    if (g.Chance(25))
        out += g.Pick(kBlankPool);
    return out;
}

std::string Garbage(Generator &g, int length)
{
    std::string out;
    for (int i = 0; i < length; i++) {
        int kind = g.Below(10);
        // Of ten draws one gives a NUL, three a byte from 128 up, one a sign of the file's syntax
        // and five a small letter.
        if (kind == 0)
            out += '\0';
        else if (kind < 4)
            out += (char)(128 + g.Below(128));
        else if (kind == 4)
            out += "=[];\"'"[g.Below(6)];
        else
            out += (char)('a' + g.Below(26));
    }
    return out;
}

std::string RandomName(Generator &g, const std::vector<const char *> &pool)
{
    std::string name = g.Pick(pool);
    // One name in ten is replaced by garbage. Of the rest, one in twenty gets a NUL and a tail, to
    // show whether the name ends at the NUL.
    if (g.Chance(10))
        name = Garbage(g, 1 + g.Below(6));
    else if (g.Chance(5))
        name += std::string(1, '\0') + "tail";
    return name;
}

/* A UTF-16 file of body with some characters that the code page lacks or
   shows as something else: best-fit letters, a full-width "=" and brackets,
   wide blanks, an ideograph, a surrogate pair and a lone surrogate. */
std::string ExoticUtf16(Generator &g, const std::string &body)
{
    // Ten entries, as the draw below expects; the two must change together.
    static const wchar_t *const kExotic[] = {L"\x0100", L"\xff1d", L"\xff3b", L"\xff3d",
                                             L"\x2002", L"\x3000", L"\x4e2d", L"\xd83d\xde00",
                                             L"\xd800", L"\xfeff"};
    std::wstring wide(body.size(), L'\0');
    int count = MultiByteToWideChar(CP_ACP, 0, body.data(), (int)body.size(), &wide[0],
                                    (int)wide.size());
    // Drops the unused end, which would otherwise put NULs into the file.
    wide.resize(count);
    // Starts with the byte order mark, as Utf16Of does not add one.
    std::wstring mixed = L"\xfeff";
    for (wchar_t c : wide) {
        if (g.Chance(6))
            mixed += kExotic[g.Below(10)];
        mixed += c;
    }
    return Utf16Of(mixed);
}

std::string GeneratedFile(Generator &g)
{
    std::string body;
    // From 0 to 23 lines, so empty files occur as well.
    int lines = g.Below(24);
    for (int i = 0; i < lines; i++) {
        // Decides the line: 0 to 17 a heading, 18 to 67 a key with a value, then a key alone, a
        // comment, garbage and a blank line with six draws each, and from 92 on a heading without
        // its closing bracket.
        int kind = g.Below(100);
        if (kind < 18) {
            body += Decorated(g, "[" + Decorated(g, RandomName(g, kSectionPool)) + "]");
            if (g.Chance(5))
                body += "tail";
        } else if (kind < 68) {
            std::string value = g.Chance(10) ? Garbage(g, 1 + g.Below(20)) : g.Pick(kValuePool);
            // Puts 70 to 109 letters in front, so that the 80-byte buffer cuts some of these
            // values and just holds others.
            if (g.Chance(4))
                value = std::string(70 + g.Below(40), 'x') + "," + value;
            body += Decorated(g, Decorated(g, RandomName(g, kKeyPool)) + "=" + Decorated(g, value));
        } else if (kind < 74) {
            body += Decorated(g, RandomName(g, kKeyPool));
        } else if (kind < 80) {
            body += Decorated(g, std::string(";") + g.Pick(kKeyPool) + "=1");
        } else if (kind < 86) {
            body += Garbage(g, g.Below(30));
        } else if (kind < 92) {
            body += g.Pick(kBlankPool);
        } else {
            body += Decorated(g, std::string("[") + g.Pick(kSectionPool));
        }
        // Lines before the last always get an end. The last one lacks it in three files of ten, as
        // files without a final line end have to work too.
        if (i + 1 < lines || g.Chance(70))
            body += g.Pick(kLineEndPool);
    }
    // Nine files in a hundred get a mark: 0 to 3 the UTF-8 one, 4 and 5 UTF-16, 6 its big-endian
    // form, 7 and 8 UTF-16 with characters foreign to the code page.
    int mark = g.Below(100);
    if (mark < 4)
        return BYTES("\xef\xbb\xbf") + body;
    if (mark < 7)
        return Utf16(body, mark == 6);
    if (mark < 9)
        return ExoticUtf16(g, body);
    return body;
}

TEST_F(ProfileReader, AnswersGeneratedFilesAsThePlatformDoes)
{
    // With the fixed seed the file number in a failure message leads back to the same content on
    // the next run.
    Generator g = {20261222u};
    int questions = 0;
    const int kFiles = 4000;
    for (int i = 0; i < kFiles; i++) {
        std::string content = GeneratedFile(g);
        /* a new name for every file: the platform keeps recent files cached */
        std::string path = folder + "\\generated" + std::to_string(i) + ".ini";
        std::string difference = CheckFile(path, content, kGeneratedSections, kGeneratedKeys,
                                           false, &questions);
        ASSERT_EQ("", difference) << "generated file " << i;
    }
    // Without a difference a file brings at least 32 questions: 4 for the section list, then for
    // each of the four extra sections 4 for its keys and 3 for the extra keys.
    EXPECT_GT(questions, kFiles * 20);
    printf("%d generated files, %d questions\n", kFiles, questions);
}

TEST_F(ProfileReader, AnswersAsAMissingFileWhenThereIsNone)
{
    struct {
        const char *name;
        std::string path;
    } cases[] = {
        {"missing file", folder + "\\none.ini"},
        {"missing folder", folder + "\\nowhere\\panel.cfg"},
        {"a folder named like the file", folder + "\\panel.cfg"},
        {"empty path", ""},
    };
    // Has to exist before the loop, since the third case opens this folder as if it were a file.
    CreateDirectoryA((folder + "\\panel.cfg").c_str(), NULL);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileFile profile;
        // A failed open must still leave a profile that can be asked and closed, as the lines
        // below do.
        EXPECT_FALSE(ProfileOpen(&profile, c.path.c_str())) << "case " << c.name;
        // Without a file the lists are empty and values fall back to the default. One default ends
        // in blanks, and another has four letters for a buffer of 3, which holds two and the
        // terminator.
        const Question questions[] = {
            {NULL, NULL, NULL, 16}, {"s", NULL, NULL, 16}, {"s", "k", "", 16},
            {"s", "k", "dflt  ", 16}, {"s", "k", "dflt", 3}, {NULL, NULL, NULL, 1},
        };
        for (const Question &q : questions) {
            Answer platform = AskPlatform(c.path, q);
            Answer reader = AskReader(&profile, q);
            EXPECT_TRUE(platform.result == reader.result && platform.bytes == reader.bytes)
                << "case " << c.name << ": " << Describe(q) << "\n  platform "
                << DescribeAnswer(platform, q.size) << "\n  reader   " << DescribeAnswer(reader, q.size);
        }
        ProfileClose(&profile);
        EXPECT_EQ(nullptr, profile.block) << "case " << c.name;
    }
}

/* The file is read once, when it is opened: what happens to it afterwards
   changes no answer, and a file that another program holds open for writing
   is still read. */
TEST_F(ProfileReader, AnswersFromTheFileAsItWasWhenOpened)
{
    std::string path = folder + "\\panel.cfg";
    ASSERT_TRUE(WriteFileBytes(path, "[Window Titles]\r\nWindow00=Main\r\n"));
    // The writer lets others read and write. The reader in turn has to allow writing by others
    // when it opens the file, or Windows refuses with a sharing violation.
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, writer);
    ProfileFile profile;
    EXPECT_TRUE(ProfileOpen(&profile, path.c_str()));
    // Must come before the delete: this handle does not share deletion, so the file could not be
    // removed while it is open.
    CloseHandle(writer);
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    // The new file has the same path but other names, so a reader that went back to the disk would
    // find none of those asked for below.
    ASSERT_TRUE(WriteFileBytes(path, "[Other]\r\nx=1\r\n"));

    char buffer[64];
    DWORD got = ProfileKeyNames(&profile, "window titles", buffer, sizeof(buffer));
    // Nine characters: eight of the name and its NUL. The section was asked in small letters, but
    // the key comes back as the file spells it.
    EXPECT_EQ(std::string("Window00\0", 9), std::string(buffer, got));
    got = ProfileValue(&profile, "Window Titles", "window00", "", buffer, sizeof(buffer));
    EXPECT_EQ("Main", std::string(buffer, got));
    got = ProfileSectionNames(&profile, buffer, sizeof(buffer));
    // The section list is likewise the old one, 13 characters and a NUL, without a trace of the
    // new heading.
    EXPECT_EQ(std::string("Window Titles\0", 14), std::string(buffer, got));
    ProfileClose(&profile);
}

}  // namespace
