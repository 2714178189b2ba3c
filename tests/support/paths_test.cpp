#include <gtest/gtest.h>

#include "support/paths.h"

TEST(AppendBackslash, AddsOnlyWhenMissing)
{
    char path[64] = "C:\\Games";
    EXPECT_STREQ("C:\\Games\\", AppendBackslash(path));
    EXPECT_STREQ("C:\\Games\\", AppendBackslash(path));
}
