// Words as cells, program files and read-outs write them.

#include "core/word.h"

#include <gtest/gtest.h>

TEST(Word, WrittenAsCellsAndDescriptionsWriteIt)
{
    EXPECT_EQ(hex4(0), "0000");
    EXPECT_EQ(hex4(0x1a2b), "1A2B");
    EXPECT_EQ(hex4(0xFFFF), "FFFF");
    EXPECT_EQ(hexNumber(0), "0");
    EXPECT_EQ(hexNumber(26), "1A");
    EXPECT_EQ(hexNumber(0x100), "100");
}
