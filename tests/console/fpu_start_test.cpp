// The setting must already be in force when main runs, in every executable
// that links the console layer. Windows x64 starts the x87 unit with a
// 53-bit significand and a C runtime may reset it again before main, so
// this also runs in the Windows build.
#include <gtest/gtest.h>

namespace {

TEST(FloatingPoint, IsSetBeforeMain)
{
    unsigned short word;
    asm volatile("fnstcw %0" : "=m"(word));
    // 64-bit significand, round to nearest, and the infinity bit, which no
    // system's or runtime's own start value has: it shows our setting ran.
    EXPECT_EQ(word & 0x1F00, 0x1300) << std::hex << word;
}

}  // namespace
