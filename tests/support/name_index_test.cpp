#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/test_util.h"
#include "support/memory.h"
#include "support/name_index.h"
#include "support/string_set.h"

namespace {

/* A name as a readable text for messages: bytes outside printable ASCII as
   \xNN, the whole in quotes. */
std::string Shown(const char *name)
{
    if (name == nullptr)
        return "(none)";
    std::string text = "\"";
    for (const unsigned char *p = (const unsigned char *)name; *p != 0; p++) {
        if (*p < 0x20 || *p >= 0x7F || *p == '"' || *p == '\\') {
            char escape[8];
            snprintf(escape, sizeof(escape), "\\x%02X", *p);
            text += escape;
        } else {
            text += (char)*p;
        }
    }
    return text + "\"";
}

std::string Shown(const void *item)
{
    return Shown((const char *)item);
}

/* The comparison of the program's name sets, counted. */
int g_comparisons;

int CountedCompareNames(const void *a, const void *b)
{
    g_comparisons++;
    return CompareNames(a, b);
}

/* Inserts a name as a set item; returns the item, or null when the set
   already held one that compares equal (the new one is then freed). */
void *AddName(StringSet *set, const std::string &name)
{
    char *item = (char *)SetNewItem((DWORD)name.size() + 1);
    EXPECT_NE(nullptr, item);
    if (item == nullptr)
        return nullptr;
    CopyMemory(item, name.c_str(), name.size() + 1);
    if (SetInsert(set, item) != NULL) {
        SetFreeItem(item);
        return nullptr;
    }
    return item;
}

void DestroySet(StringSet *set)
{
    SetClear(set, SetFreeItem);
    BlockFree(set);
}

/* Pieces of generated names: plain letters mostly, with the characters on
   which the locale's comparison differs from byte equality (capitals,
   accents, ligatures and what they stand for, the soft hyphen, punctuation,
   bytes that are lead bytes in double-byte code pages). */
const char *const kPieces[] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "k", "l", "m", "n", "o", "p", "r", "s", "t", "u", "w",
    "a", "e", "i", "o", "s", "t", "n", "r", "0", "1", "2", "7", "9", "_", "_", "-", ".", " ",
    "ae", "ss", "oe", "th", "\xE6", "\xDF", "\x9C", "\xFE", "\xE9", "\xFC", "\xF8", "\xAD",
    "A", "E", "S", "\xC6", "\x81", "\x95\x5C", "\x82\xA0", "\xB1",
};

const char *const kPrefixes[] = { "", "", "", "b737_", "cessna", "fs9", "gps_", "kap140", "a320-", "\xE6ro" };

std::string GeneratedName(std::mt19937 &random)
{
    std::string name = kPrefixes[random() % (sizeof(kPrefixes) / sizeof(kPrefixes[0]))];
    int pieces = 1 + (int)(random() % 10);
    for (int i = 0; i < pieces; i++)
        name += kPieces[random() % (sizeof(kPieces) / sizeof(kPieces[0]))];
    return name;
}

/* The name with its first occurrence of from replaced by to; the name
   itself when from is not in it. */
std::string Replaced(const std::string &name, const std::string &from, const std::string &to)
{
    size_t at = name.find(from);
    if (at == std::string::npos)
        return name;
    return name.substr(0, at) + to + name.substr(at + from.size());
}

/* Names close to a catalogue name that the locale may or may not call equal
   to it, and names that are certainly not in the catalogue. */
void AddVariants(const std::string &name, std::mt19937 &random, std::vector<std::string> *queries)
{
    static const char *const swaps[][2] = {
        { "ae", "\xE6" }, { "\xE6", "ae" }, { "ss", "\xDF" }, { "\xDF", "ss" }, { "oe", "\x9C" },
        { "\x9C", "oe" }, { "th", "\xFE" }, { "\xFE", "th" }, { "e", "\xE9" }, { "\xE9", "e" },
        { "u", "\xFC" }, { "ae", "AE" }, { "\xE6", "\xC6" }, { "\xAD", "" }, { "-", "" }, { "_", " " },
        { "\x81", "\x82" }, { "\x5C", "" },
    };
    queries->push_back(name);
    std::string upper = name;
    CharUpperBuffA(&upper[0], (DWORD)upper.size());
    queries->push_back(upper);
    if (!name.empty())
        queries->push_back((char)(name[0] & ~0x20) + name.substr(1));
    size_t at = name.empty() ? 0 : random() % (name.size() + 1);
    queries->push_back(name.substr(0, at) + "\xAD" + name.substr(at));
    queries->push_back("\xAD" + name + "\xAD\xAD");
    for (const auto &swap : swaps) {
        std::string swapped = Replaced(name, swap[0], swap[1]);
        if (swapped != name)
            queries->push_back(swapped);
    }
    queries->push_back(name + "x");
    queries->push_back(name + "\x81");
    if (!name.empty()) {
        queries->push_back(name.substr(0, name.size() - 1));
        std::string changed = name;
        changed[random() % changed.size()] = (char)('a' + random() % 26);
        queries->push_back(changed);
    }
}

/* Comparisons other than the locale's, for sets whose order the sort keys
   do not follow. */
int CountedReversedNames(const void *a, const void *b)
{
    g_comparisons++;
    return CompareNames(b, a);
}

int CountedCaseBlindNames(const void *a, const void *b)
{
    g_comparisons++;
    return lstrcmpiA((const char *)a, (const char *)b);
}

/* Looks every query up both ways; the index must give the very item that
   the set's own search gives. Returns how many lookups of the index cost
   more comparisons than allowed (none for a name found byte for byte, else
   two); with checkCost each of them is a failure. */
int ExpectSameAnswers(StringSet *set, const NameIndex *index, const std::vector<std::string> &queries,
                      bool checkCost)
{
    int mismatches = 0;
    int costly = 0;
    for (const std::string &query : queries) {
        void *expected = SetFind(set, query.c_str());
        g_comparisons = 0;
        void *found = NameIndexFind(index, query.c_str());
        int comparisons = g_comparisons;
        if (found != expected && ++mismatches <= 20)
            ADD_FAILURE() << "query " << Shown(query.c_str()) << ": NameIndexFind gave " << Shown(found)
                          << ", SetFind gave " << Shown(expected);
        bool sameBytes = found != nullptr && query == (const char *)found;
        int allowed = sameBytes ? 0 : 2;
        if (comparisons > allowed && ++costly <= 20 && checkCost)
            ADD_FAILURE() << "query " << Shown(query.c_str()) << " cost " << comparisons
                          << " comparisons (answer " << Shown(found) << "), not at most " << allowed;
    }
    EXPECT_EQ(0, mismatches) << "of " << queries.size() << " queries";
    if (checkCost) {
        EXPECT_EQ(0, costly) << "of " << queries.size() << " queries";
    }
    return costly;
}

/* A set of 4000 generated names under compare and queries made from the
   names generated on the way; twins counts those of them that the set
   calls equal to a member without being its bytes. */
StringSet *GeneratedSet(SetCompare compare, std::vector<std::string> *queries, int *twins)
{
    std::mt19937 random(20040);
    StringSet *set = SetCreate(compare);
    EXPECT_NE(nullptr, set);
    if (set == nullptr)
        return nullptr;
    std::vector<std::string> candidates;
    while (set->count < 4000) {
        candidates.push_back(GeneratedName(random));
        AddName(set, candidates.back());
    }
    *twins = 0;
    for (const std::string &name : candidates) {
        const char *item = (const char *)SetFind(set, name.c_str());
        *twins += item != nullptr && name != item;
    }
    *queries = { "", "\xAD", "\xAD\xAD", "zzzz", "\x01", "\xFF\xFF" };
    for (const std::string &name : candidates)
        AddVariants(name, random, queries);
    std::mt19937 other(1952);
    for (int i = 0; i < 4000; i++)
        queries->push_back(GeneratedName(other) + GeneratedName(other));
    return set;
}

}  // namespace

/* A few thousand generated names and their near twins: the index answers
   every query exactly as the set does, whatever the locale makes of case,
   accents, ligatures, ignorable characters and double-byte sequences, and
   no lookup costs more than two comparisons. */
TEST(NameIndex, AnswersAsTheSetDoesForGeneratedNames)
{
    std::vector<std::string> queries;
    int twins = 0;
    StringSet *set = GeneratedSet(CountedCompareNames, &queries, &twins);
    ASSERT_NE(nullptr, set);
    NameIndex *index = NameIndexBuild(set);
    ASSERT_NE(nullptr, index);
    ExpectSameAnswers(set, index, queries, true);
    /* the generator must have made names that the locale calls equal to a
       catalogue name without being its bytes, or the test tests little */
    EXPECT_GT(twins, 0) << "no generated name was a twin of a catalogue name";
    NameIndexFree(index);
    DestroySet(set);
}

/* The sort keys only guide the search, they never decide: under an order
   that they do not follow (reversed, or blind to case) the answers are
   still the set's own, the index then falling back on the set's search. */
TEST(NameIndex, AnswersAsTheSetDoesUnderOrdersTheKeysDoNotFollow)
{
    const struct {
        const char *name;
        SetCompare compare;
    } orders[] = {
        { "reversed order", CountedReversedNames },
        { "case-blind order", CountedCaseBlindNames },
    };
    for (const auto &order : orders) {
        SCOPED_TRACE(order.name);
        std::vector<std::string> queries;
        int twins = 0;
        StringSet *set = GeneratedSet(order.compare, &queries, &twins);
        ASSERT_NE(nullptr, set);
        NameIndex *index = NameIndexBuild(set);
        ASSERT_NE(nullptr, index);
        int fallbacks = ExpectSameAnswers(set, index, queries, false);
        EXPECT_GT(fallbacks, 0) << "no lookup fell back on the set's search";
        NameIndexFree(index);
        DestroySet(set);
    }
}

struct TrickyCase {
    const char *name;
    std::vector<const char *> catalogue;
    const char *query;
    /* the catalogue name found under code page 1252 and 932, or null */
    const char *found1252;
    const char *found932;
};

const TrickyCase kTrickyCases[] = {
    { "same bytes", { "needles", "compass" }, "needles", "needles", "needles" },
    { "capitals differ", { "needles" }, "NEEDLES", nullptr, nullptr },
    { "soft hyphen inside", { "needles" }, "nee\xAD" "dles", "needles", nullptr },
    { "soft hyphen at the end", { "needles" }, "needles\xAD", "needles", nullptr },
    { "soft hyphens only, against the empty name", { "", "a" }, "\xAD\xAD", "", nullptr },
    { "ae written as a ligature", { "aerospace" }, "\xE6rospace", "aerospace", nullptr },
    { "ligature in the catalogue", { "\xE6rospace" }, "aerospace", "\xE6rospace", nullptr },
    { "sharp s", { "strasse" }, "stra\xDF" "e", "strasse", nullptr },
    { "oe ligature", { "manoeuvre" }, "man\x9Cuvre", "manoeuvre", nullptr },
    { "thorn", { "thrust" }, "\xFErust", "thrust", nullptr },
    { "accent differs", { "cafe" }, "caf\xE9", nullptr, nullptr },
    { "hyphen is not ignored", { "coop" }, "co-op", nullptr, nullptr },
    { "between two neighbours", { "alpha", "gamma" }, "beta", nullptr, nullptr },
    { "before the first", { "b", "c" }, "a", nullptr, nullptr },
    { "after the last", { "a", "b" }, "z", nullptr, nullptr },
    { "prefix of a name", { "needles" }, "needle", nullptr, nullptr },
    { "empty query", { "a" }, "", nullptr, nullptr },
    { "lone lead byte at the end", { "gauge\x81" }, "gauge\x82", nullptr, "gauge\x81" },
    { "lead byte before a byte that cannot trail", { "a\x81\x7F" }, "a\x82\x7F", nullptr, "a\x81\x7F" },
    { "trail byte that is a backslash", { "x\x95\x5C" }, "x\x95", nullptr, nullptr },
    { "full-width letters", { "ab" }, "\x82\x81\x82\x82", nullptr, nullptr },
    { "half-width and full-width katakana", { "\x83\x41" }, "\xB1", nullptr, nullptr },
};

/* One catalogue per case, ordered by CompareNames itself. The index agrees
   with the set; under the two code pages whose answers are known, both
   give the catalogue name that lstrcmpA calls equal to the query. */
TEST(NameIndex, TrickyNames)
{
    UINT codePage = GetACP();
    for (const TrickyCase &c : kTrickyCases) {
        SCOPED_TRACE(c.name);
        StringSet *set = SetCreate(CompareNames);
        ASSERT_NE(nullptr, set);
        for (const char *name : c.catalogue)
            ASSERT_NE(nullptr, AddName(set, name)) << "catalogue name " << Shown(name);
        NameIndex *index = NameIndexBuild(set);
        ASSERT_NE(nullptr, index);
        void *expected = SetFind(set, c.query);
        void *found = NameIndexFind(index, c.query);
        EXPECT_EQ(expected, found) << "query " << Shown(c.query) << ": NameIndexFind gave " << Shown(found)
                                   << ", SetFind gave " << Shown(expected);
        if (codePage == 1252 || codePage == 932) {
            const char *known = codePage == 1252 ? c.found1252 : c.found932;
            EXPECT_EQ(Shown(known), Shown(found)) << "query " << Shown(c.query) << " in code page " << codePage;
        }
        NameIndexFree(index);
        DestroySet(set);
    }
}

/* A second instance runs this program under code page 932 and says so. */
TEST(NameIndex, RunsUnderTheCodePageAsked)
{
    std::string asked = EnvironmentValue("VELMORA_EXPECT_ACP");
    if (asked.empty())
        GTEST_SKIP() << "no code page asked; this instance runs under code page " << GetACP();
    EXPECT_EQ(asked, std::to_string(GetACP()));
}

/* Names so long that their sort keys do not fit the index's key buffer are
   still answered exactly (by the set's own search). */
TEST(NameIndex, NamesTooLongForASortKey)
{
    StringSet *set = SetCreate(CompareNames);
    ASSERT_NE(nullptr, set);
    const std::string longName = std::string(3000, 'a') + "b";
    const std::string longAfter = std::string(3000, 'a') + "c";
    for (const std::string &name : { std::string("a"), longName, longAfter, std::string("b") })
        ASSERT_NE(nullptr, AddName(set, name)) << name.size() << " characters";
    NameIndex *index = NameIndexBuild(set);
    ASSERT_NE(nullptr, index);
    const std::string queries[] = {
        longName, longAfter, longName + "\xAD", "\xAD" + longAfter, std::string(3000, 'a'),
        std::string(3000, 'a') + "bb", "a\xAD", "b", "ab",
    };
    for (const std::string &query : queries) {
        void *expected = SetFind(set, query.c_str());
        void *found = NameIndexFind(index, query.c_str());
        EXPECT_EQ(expected, found) << "query of " << query.size() << " bytes ending "
                                   << Shown(query.substr(query.size() - 3).c_str());
    }
    if (GetACP() == 1252) {
        EXPECT_EQ(Shown(longName.c_str()), Shown(NameIndexFind(index, (longName + "\xAD").c_str())))
            << "a soft hyphen after a long name";
    }
    NameIndexFree(index);
    DestroySet(set);
}

TEST(NameIndex, EmptySetFindsNothing)
{
    StringSet *set = SetCreate(CountedCompareNames);
    ASSERT_NE(nullptr, set);
    NameIndex *index = NameIndexBuild(set);
    ASSERT_NE(nullptr, index);
    for (const char *query : { "", "a", "\xAD", "needles" }) {
        g_comparisons = 0;
        EXPECT_EQ(nullptr, NameIndexFind(index, query)) << "query " << Shown(query);
        EXPECT_EQ(0, g_comparisons) << "query " << Shown(query);
    }
    NameIndexFree(index);
    DestroySet(set);
}

/* As a scan does: the set is emptied and refilled, and a new index built
   on it knows the new names only. */
TEST(NameIndex, RebuiltAfterTheSetIsCleared)
{
    StringSet *set = SetCreate(CompareNames);
    ASSERT_NE(nullptr, set);
    const char *const before[] = { "needles", "compass", "\xE6rospace", "strasse" };
    const char *const after[] = { "altimeter", "compass", "radio" };
    for (const char *name : before)
        ASSERT_NE(nullptr, AddName(set, name));
    NameIndex *index = NameIndexBuild(set);
    ASSERT_NE(nullptr, index);
    EXPECT_NE(nullptr, NameIndexFind(index, "needles"));
    NameIndexFree(index);

    SetClear(set, SetFreeItem);
    for (const char *name : after)
        ASSERT_NE(nullptr, AddName(set, name));
    index = NameIndexBuild(set);
    ASSERT_NE(nullptr, index);
    std::vector<std::string> queries;
    for (const char *name : before)
        queries.push_back(name);
    for (const char *name : after)
        queries.push_back(name);
    queries.push_back("aerospace");
    queries.push_back("stra\xDF" "e");
    queries.push_back("com\xADpass");
    ExpectSameAnswers(set, index, queries, false);
    EXPECT_EQ(nullptr, NameIndexFind(index, "needles"));
    EXPECT_STREQ("compass", (const char *)NameIndexFind(index, "compass"));
    NameIndexFree(index);
    DestroySet(set);
}
