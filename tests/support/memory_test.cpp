#include <gtest/gtest.h>

#include "support/memory.h"

namespace {

/* Index of the first byte of block[from, to) that is not value, or -1. */
long FirstOther(const void *block, DWORD from, DWORD to, BYTE value)
{
    const BYTE *bytes = (const BYTE *)block;
    for (DWORD i = from; i < to; i++)
        if (bytes[i] != value)
            return (long)i;
    return -1;
}

/* Fills a block with a pattern that differs from byte to byte. */
void FillPattern(void *block, DWORD size)
{
    for (DWORD i = 0; i < size; i++)
        ((BYTE *)block)[i] = (BYTE)(i * 7 + 1);
}

/* Index of the first of count bytes that does not hold FillPattern's, or -1. */
long FirstPatternMismatch(const void *block, DWORD count)
{
    for (DWORD i = 0; i < count; i++)
        if (((const BYTE *)block)[i] != (BYTE)(i * 7 + 1))
            return (long)i;
    return -1;
}

TEST(BlockAlloc, GivesZeroFilledLockedMovableBlocks)
{
    const DWORD sizes[] = { 1, 16, 4096, 65520, 1 << 20 };
    for (DWORD size : sizes) {
        SCOPED_TRACE(size);
        void *block = BlockAlloc(size);
        ASSERT_NE(nullptr, block);
        HGLOBAL handle = GlobalHandle(block);
        ASSERT_NE(nullptr, handle);
        EXPECT_GE(GlobalSize(handle), size);
        EXPECT_EQ(1u, GlobalFlags(handle) & GMEM_LOCKCOUNT) << "locked once";
        EXPECT_NE(handle, (HGLOBAL)block) << "not a movable block";
        EXPECT_EQ(-1, FirstOther(block, 0, size, 0)) << "not zero-filled";
        BlockFree(block);
    }
}

TEST(BlockResize, KeepsContentAndZeroFillsWhatIsAdded)
{
    struct {
        const char *name;
        DWORD from;
        DWORD to;
    } cases[] = {
        { "small growth", 16, 64 },
        { "growth past a page", 100, 10000 },
        { "growth to a large block", 64, 4 << 20 },
        { "shrinking", 4096, 16 },
        { "same size", 256, 256 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BYTE *block = (BYTE *)BlockAlloc(c.from);
        ASSERT_NE(nullptr, block);
        FillPattern(block, c.from);
        BYTE *resized = (BYTE *)BlockResize(block, c.to);
        ASSERT_NE(nullptr, resized);
        DWORD kept = c.from < c.to ? c.from : c.to;
        EXPECT_EQ(-1, FirstPatternMismatch(resized, kept)) << "content lost";
        if (c.to > c.from) {
            EXPECT_EQ(-1, FirstOther(resized, c.from, c.to, 0)) << "added bytes not zero";
        }
        HGLOBAL handle = GlobalHandle(resized);
        ASSERT_NE(nullptr, handle);
        EXPECT_GE(GlobalSize(handle), c.to);
        EXPECT_EQ(1u, GlobalFlags(handle) & GMEM_LOCKCOUNT);
        BlockFree(resized);
    }
}

TEST(BlockResize, BytesRegainedAfterShrinkingAreZero)
{
    BYTE *block = (BYTE *)BlockAlloc(64);
    ASSERT_NE(nullptr, block);
    FillMemory(block, 64, 0xAB);
    block = (BYTE *)BlockResize(block, 8);
    ASSERT_NE(nullptr, block);
    block = (BYTE *)BlockResize(block, 64);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(-1, FirstOther(block, 0, 8, 0xAB));
    EXPECT_EQ(-1, FirstOther(block, 8, 64, 0)) << "old bytes came back";
    BlockFree(block);
}

TEST(BlockResize, MovingBlockKeepsItsContent)
{
    /* a neighbour right behind the block leaves it no room to grow in place */
    BYTE *block = (BYTE *)BlockAlloc(32);
    void *neighbour = BlockAlloc(32);
    ASSERT_NE(nullptr, block);
    ASSERT_NE(nullptr, neighbour);
    FillPattern(block, 32);
    BYTE *moved = (BYTE *)BlockResize(block, 8 << 20);
    ASSERT_NE(nullptr, moved);
    ASSERT_NE(block, moved) << "the block did not move: this case tests nothing";
    EXPECT_EQ(-1, FirstPatternMismatch(moved, 32));
    EXPECT_EQ(-1, FirstOther(moved, 32, 8 << 20, 0));
    moved[(8 << 20) - 1] = 1;   /* the whole new size is usable */
    BlockFree(moved);
    BlockFree(neighbour);
}

TEST(BlockResize, FailureLeavesTheOldBlockUsable)
{
    BYTE *block = (BYTE *)BlockAlloc(100);
    ASSERT_NE(nullptr, block);
    FillPattern(block, 100);
    EXPECT_EQ(nullptr, BlockResize(block, 0x7FFFFFF0u));
    HGLOBAL handle = GlobalHandle(block);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(block, GlobalLock(handle)) << "the old address no longer names the block";
    GlobalUnlock(handle);
    EXPECT_EQ(1u, GlobalFlags(handle) & GMEM_LOCKCOUNT) << "the old block is no longer locked";
    EXPECT_EQ(-1, FirstPatternMismatch(block, 100));
    BlockFree(block);
}

TEST(BlockFree, ReleasesTheBlock)
{
    void *block = BlockAlloc(64);
    ASSERT_NE(nullptr, block);
    HGLOBAL handle = GlobalHandle(block);
    BlockFree(block);
    EXPECT_EQ((UINT)GMEM_INVALID_HANDLE, GlobalFlags(handle));
    BlockFree(nullptr);   /* nothing to release, and no crash */
}

}  // namespace
