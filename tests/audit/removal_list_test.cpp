/* The path lists that Kill hands to the shell: paths one after the other,
   each ended by a NUL, one more NUL after the last, in blocks that grow by
   exact fits. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audit/removal.h"
#include "support/memory.h"

namespace {

struct Addition {
    int which;
    const char *path;
};

struct ListCase {
    const char *name;
    std::vector<Addition> additions;
    std::string from;       /* the whole From block, closing NUL included; empty: no block */
    std::string to;
    int fromUsed;
    int fromCapacity;
    int toUsed;
    int toCapacity;
};

std::string Bytes(const char *block, int size)
{
    return block == NULL ? std::string() : std::string(block, size);
}

const std::string kAlpha = "C:\\Flight Simulator 9\\gauges\\alpha.gau";   /* 38 characters */
const std::string kBravo = "C:\\Flight Simulator 9\\gauges\\bravo.gau";
const std::string kC = "C:\\g\\c.gau";
const std::string kMoved = "D:\\moved\\alpha.gau";

const std::string kNul(1, '\0');

TEST(ShellFileList, AdditionsLayThePathsOutAndGrowByExactFits)
{
    const std::vector<ListCase> cases = {
        { "one From path", { { 0, kAlpha.c_str() } },
          kAlpha + kNul + kNul, "", 39, 40, 0, 0 },
        { "three From paths in order",
          { { 0, kAlpha.c_str() }, { 0, kBravo.c_str() }, { 0, kC.c_str() } },
          kAlpha + kNul + kBravo + kNul + kC + kNul + kNul, "", 39 + 39 + 11, 39 + 39 + 11 + 1, 0, 0 },
        { "one To path", { { 1, kMoved.c_str() } },
          "", kMoved + kNul + kNul, 0, 0, 19, 20 },
        { "any which but 0 is the To list", { { 7, kMoved.c_str() }, { -1, kC.c_str() } },
          "", kMoved + kNul + kC + kNul + kNul, 0, 0, 30, 31 },
        { "From and To kept apart",
          { { 0, kAlpha.c_str() }, { 1, kMoved.c_str() }, { 0, kC.c_str() }, { 1, kC.c_str() } },
          kAlpha + kNul + kC + kNul + kNul, kMoved + kNul + kC + kNul + kNul, 50, 51, 30, 31 },
    };
    HWND owner = GetDesktopWindow();
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        ShellFileList list;
        FillMemory(&list, sizeof(list), 0xCD);
        ShellFileListInit(owner, &list);
        EXPECT_EQ(owner, list.fileOp.hwnd);
        for (const Addition &a : c.additions)
            EXPECT_EQ(1, ShellFileListAdd(a.which, a.path, &list)) << "adding " << a.path;

        EXPECT_EQ(c.fromUsed, list.fromUsed);
        EXPECT_EQ(c.fromCapacity, list.fromCapacity);
        EXPECT_EQ(c.toUsed, list.toUsed);
        EXPECT_EQ(c.toCapacity, list.toCapacity);
        EXPECT_EQ(c.from, Bytes(list.fromBlock, list.fromCapacity));
        EXPECT_EQ(c.to, Bytes(list.toBlock, list.toCapacity));
        EXPECT_EQ(c.from.empty(), list.fromBlock == NULL);
        EXPECT_EQ(c.to.empty(), list.toBlock == NULL);
        if (list.fromBlock != NULL) {
            EXPECT_EQ(list.fromBlock + list.fromUsed, list.fromCursor);
        }
        if (list.toBlock != NULL) {
            EXPECT_EQ(list.toBlock + list.toUsed, list.toCursor);
        }
        EXPECT_EQ((const char *)list.fromBlock, list.fileOp.pFrom);
        EXPECT_EQ((const char *)list.toBlock, list.fileOp.pTo);
        EXPECT_EQ(owner, list.fileOp.hwnd);
        EXPECT_EQ(NULL, list.fileOp.hNameMappings);
        EXPECT_EQ(NULL, list.fileOp.lpszProgressTitle);
        EXPECT_EQ(NULL, list.extraBlock);
        ShellFileListRelease(&list);
    }
}

/* A block that has to move when it grows keeps its paths, and the cursor and
   pFrom follow it to its new place. */
TEST(ShellFileList, GrowthThatMovesTheBlockKeepsContentAndCursor)
{
    ShellFileList list;
    ShellFileListInit(NULL, &list);
    ASSERT_EQ(1, ShellFileListAdd(0, kAlpha.c_str(), &list));
    ASSERT_EQ(1, ShellFileListAdd(0, kBravo.c_str(), &list));
    char *before = list.fromBlock;

    /* blocks made right after it leave it no room to grow where it is */
    std::vector<void *> blockers;
    for (int i = 0; i < 16; i++)
        blockers.push_back(BlockAlloc(64));
    const std::string longPath = "C:\\" + std::string(900, 'x') + ".gau";
    ASSERT_EQ(1, ShellFileListAdd(0, longPath.c_str(), &list));
    ASSERT_NE(before, list.fromBlock) << "the block did not move; the case proves nothing";

    const std::string expected = kAlpha + kNul + kBravo + kNul + longPath + kNul + kNul;
    EXPECT_EQ((int)expected.size(), list.fromCapacity);
    EXPECT_EQ((int)expected.size() - 1, list.fromUsed);
    EXPECT_EQ(expected, Bytes(list.fromBlock, list.fromCapacity));
    EXPECT_EQ(list.fromBlock + list.fromUsed, list.fromCursor);
    EXPECT_EQ((const char *)list.fromBlock, list.fileOp.pFrom);

    /* and the next addition still lands behind the last path */
    ASSERT_EQ(1, ShellFileListAdd(0, kC.c_str(), &list));
    EXPECT_EQ(expected.substr(0, expected.size() - 1) + kC + kNul + kNul,
              Bytes(list.fromBlock, list.fromCapacity));
    for (void *b : blockers)
        BlockFree(b);
    ShellFileListRelease(&list);
}

/* A block that cannot be had leaves the list as it was: no block at all for
   a first growth, the old block, capacity, cursor and paths for a later one. */
TEST(ShellFileList, FailedGrowthKeepsTheList)
{
    const int impossible = 0x7FFFFFF0;
    for (int which = 0; which < 2; which++) {
        SCOPED_TRACE(which == 0 ? "From list" : "To list");
        ShellFileList list;
        ShellFileListInit(NULL, &list);
        EXPECT_EQ(NULL, ShellFileListGrow(which, impossible, &list)) << "first block";
        EXPECT_EQ(NULL, which == 0 ? list.fromBlock : list.toBlock);
        EXPECT_EQ(0, which == 0 ? list.fromCapacity : list.toCapacity);
        EXPECT_EQ(NULL, which == 0 ? list.fileOp.pFrom : list.fileOp.pTo);

        ASSERT_EQ(1, ShellFileListAdd(which, kAlpha.c_str(), &list));
        char *block = which == 0 ? list.fromBlock : list.toBlock;
        char *cursor = which == 0 ? list.fromCursor : list.toCursor;
        EXPECT_EQ(NULL, ShellFileListGrow(which, impossible, &list)) << "enlargement";
        EXPECT_EQ(block, which == 0 ? list.fromBlock : list.toBlock);
        EXPECT_EQ(cursor, which == 0 ? list.fromCursor : list.toCursor);
        EXPECT_EQ(40, which == 0 ? list.fromCapacity : list.toCapacity);
        EXPECT_EQ((const char *)block, which == 0 ? list.fileOp.pFrom : list.fileOp.pTo);
        EXPECT_EQ(kAlpha + kNul + kNul, Bytes(block, 40));

        /* the list still takes paths afterwards */
        ASSERT_EQ(1, ShellFileListAdd(which, kC.c_str(), &list));
        EXPECT_EQ(kAlpha + kNul + kC + kNul + kNul,
                  Bytes(which == 0 ? list.fromBlock : list.toBlock, 40 + 11));
        ShellFileListRelease(&list);
    }
}

/* Release frees the extra block too, when one has been set. */
TEST(ShellFileList, ReleaseFreesEveryBlock)
{
    ShellFileList list;
    ShellFileListInit(NULL, &list);
    ASSERT_EQ(1, ShellFileListAdd(0, kAlpha.c_str(), &list));
    ASSERT_EQ(1, ShellFileListAdd(1, kMoved.c_str(), &list));
    list.extraBlock = BlockAlloc(16);
    ASSERT_TRUE(list.extraBlock != NULL);
    HGLOBAL handles[3] = { GlobalHandle(list.fromBlock), GlobalHandle(list.toBlock),
                           GlobalHandle(list.extraBlock) };
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(1u, GlobalFlags(handles[i]) & GMEM_LOCKCOUNT) << "block " << i << " before";
    ShellFileListRelease(&list);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ((UINT)GMEM_INVALID_HANDLE, GlobalFlags(handles[i])) << "block " << i;
}

}  // namespace
