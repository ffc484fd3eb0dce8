// Taking back the Esc that was the last key: the line is exactly as it was
// before it, however it got there, and nothing else is ever taken back.
#include <gtest/gtest.h>

#include <string>

#include "front.h"

namespace {

void Keys(Front& front, const std::string& bytes, double& now)
{
    now += 1000;
    TakeTime(front, now);
    TakeInput(front, bytes, now);
    TakeTime(front, TimeDue(front));
}

bool SameLine(const LineEdit& a, const LineEdit& b)
{
    return a.text == b.text && a.cursor == b.cursor && a.overwrite == b.overwrite && a.history == b.history &&
           a.recalled == b.recalled && a.awaiting == b.awaiting;
}

TEST(TakeBackEscape, GivesBackTheLineAsItWasBeforeTheEsc)
{
    Front front = MakeFront(80, false, false);
    double now = 0;
    Keys(front, "one\r", now);
    Keys(front, "two\r", now);
    // Up recalls "two", Up again "one"; Insert, Left twice, "x" over it.
    for (const char* key : {"\x1b[A", "\x1b[A", "\x1b[2~", "\x1b[D", "\x1b[D", "x"})
        Keys(front, key, now);
    const LineEdit before = front.typed.line;
    Keys(front, "\x1b", now);
    EXPECT_EQ(front.typed.line.text, "");
    front.pieces.clear();
    TakeBackEscape(front);
    EXPECT_TRUE(SameLine(front.typed.line, before));
    EXPECT_EQ(front.typed.line.text, "oxe");
    EXPECT_FALSE(front.pieces.empty());  // drawn again
    // Once taken back, the Esc is gone: a second call does nothing.
    const LineEdit after = front.typed.line;
    TakeBackEscape(front);
    EXPECT_TRUE(SameLine(front.typed.line, after));
    // The line goes on from there as before it.
    Keys(front, "\x1b[B", now);
    EXPECT_EQ(front.typed.line.text, "two");
}

TEST(TakeBackEscape, DoesNothingWhenTheLastKeyWasAnother)
{
    Front front = MakeFront(80, false, false);
    double now = 0;
    Keys(front, "abc", now);
    Keys(front, "\x1b", now);
    Keys(front, "d", now);
    TakeBackEscape(front);
    EXPECT_EQ(front.typed.line.text, "d");
    Keys(front, "\x1b", now);
    Keys(front, "\r", now);
    TakeBackEscape(front);
    EXPECT_EQ(front.typed.line.text, "");
}

TEST(TakeBackEscape, DropsAnEscNotYetEdited)
{
    Front front = MakeFront(80, false, false);
    double now = 0;
    Keys(front, "abc", now);
    TakeInput(front, "\x1b", now + 1);  // a lone ESC waiting for its time
    TakeBackEscape(front);
    EXPECT_EQ(TimeDue(front), -1);
    Keys(front, "d", now);
    EXPECT_EQ(front.typed.line.text, "abcd");

    Front held = MakeFront(80, true, false);
    Keys(held, "abc", now);
    Keys(held, "\x1b", now);  // typed ahead of the program's read
    TakeBackEscape(held);
    TakeRead(held);
    EXPECT_EQ(held.typed.line.text, "abc");
}

}  // namespace
