// The reading of keys from a terminal's bytes however the reads cut them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_names.h"
#include "keys.h"

namespace {

std::vector<std::string> Names(const std::vector<Key>& keys)
{
    std::vector<std::string> names;
    for (const Key& key : keys)
        names.push_back(NameOfKey(key));
    return names;
}

// The keys of `bytes` cut into reads at `cuts`, each read `gapMs` after the
// one before, and the wait after the last.
std::vector<std::string> ReadInPieces(const std::string& bytes, const std::vector<std::size_t>& cuts, double gapMs)
{
    KeyReader reader;
    std::vector<Key> keys;
    double now = 0;
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    // The end of the bytes closes the last piece, so no cuts at all means a single read. Cuts must
    // be in rising order and within the bytes.
    ends.push_back(bytes.size());
    for (std::size_t end : ends) {
        // The reader goes in and comes back with each read, carrying an unfinished sequence over
        // to the next.
        KeysRead read = ReadKeys(std::move(reader), std::string_view(bytes).substr(from, end - from), now);
        reader = std::move(read.reader);
        keys.insert(keys.end(), read.keys.begin(), read.keys.end());
        from = end;
        now += gapMs;
    }
    // `now` is already at or past the last read, so the full wait is over and an Esc at the very
    // end comes out as a key.
    KeysRead waited = WaitedKeys(std::move(reader), now + kEscapeWaitMs);
    keys.insert(keys.end(), waited.keys.begin(), waited.keys.end());
    return Names(keys);
}

// The literal is split before "b" because a hex escape takes every hex digit after it. ESC b, ESC
// ESC [A and ESC [3;5~ give no key in the list expected below, and the last byte is a lone ESC.
const std::string kMixed = "1\x1b[D\x1b[[C\x1bOP\x1b[1;5H\x1b[7^\x1b[15~x\x1b"
                           "b\x1b\x1b[A\r\n\x1b[2$\x1bOd\x1b[3;5~y\x1b";

TEST(KeyReader, GivesTheSameKeysWhereverTheReadsCutTheBytes)
{
    const std::vector<std::string> whole = ReadInPieces(kMixed, {}, 0);
    // Checked against a written list first, as the loops below only compare with `whole`.
    ASSERT_EQ(whole, (std::vector<std::string>{"1", "Left", "F3", "F1", "Ctrl+Home", "Ctrl+Home", "F5", "x",
                                               "Enter", "Insert", "Ctrl+Left", "y", "Esc"}));
    for (std::size_t cut = 1; cut < kMixed.size(); ++cut) {
        // The gaps, 20 here and 60 below, must stay under kEscapeWaitMs, or a cut right after an
        // ESC would give an Esc key.
        EXPECT_EQ(ReadInPieces(kMixed, {cut}, 20), whole) << "cut at " << cut;
        for (std::size_t second = cut + 1; second < kMixed.size(); second += 3)
            EXPECT_EQ(ReadInPieces(kMixed, {cut, second}, 60), whole) << "cut at " << cut << " and " << second;
    }
}

TEST(KeyReader, JoinsASequenceSentAByteAtATimeOverASlowLink)
{
    std::vector<std::size_t> everyByte;
    for (std::size_t i = 1; i < kMixed.size(); ++i)
        everyByte.push_back(i);
    // Each gap is half the wait, but ESC [1;5H with its five gaps takes two and a half waits, so
    // the wait must count from the latest byte, not from the first.
    EXPECT_EQ(ReadInPieces(kMixed, everyByte, kEscapeWaitMs / 2), ReadInPieces(kMixed, {}, 0));
}

TEST(KeyReader, TakesALoneEscForTheKeyOnlyOnceTheWaitIsOver)
{
    KeysRead read = ReadKeys({}, "ab\x1b", 1000);
    EXPECT_EQ(Names(read.keys), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(WaitEnds(read.reader), 1000 + kEscapeWaitMs);
    // This call and the two below start from the same `read.reader`, with the ESC still pending.
    KeysRead early = WaitedKeys(read.reader, 1000 + kEscapeWaitMs - 1);
    EXPECT_TRUE(early.keys.empty());
    KeysRead late = WaitedKeys(read.reader, 1000 + kEscapeWaitMs);
    EXPECT_EQ(Names(late.keys), std::vector<std::string>{"Esc"});
    EXPECT_EQ(WaitEnds(late.reader), -1);
    // A key after the wait, with no tick in between, finds the Esc given up.
    KeysRead after = ReadKeys(read.reader, "c", 1000 + 3 * kEscapeWaitMs);
    EXPECT_EQ(Names(after.keys), (std::vector<std::string>{"Esc", "c"}));
}

TEST(KeyReader, ReadsAFloodOfSequencesCutAnywhere)
{
    std::string flood;
    for (int i = 0; i < 3000; ++i)
        flood += "\x1b[D";
    std::vector<std::size_t> cuts;
    // 4096 is no multiple of the 3 bytes in a sequence: the cut at 4096 falls after an ESC, the
    // one at 8192 after a "[".
    for (std::size_t at = 4096; at < flood.size(); at += 4096)
        cuts.push_back(at);
    const std::vector<std::string> names = ReadInPieces(flood, cuts, 0);
    EXPECT_EQ(names, std::vector<std::string>(3000, "Left"));
}

TEST(KeyReader, ALineFeedAfterACarriageReturnOfTheLastReadEndsNoLine)
{
    // The cut falls between "\r" and "\n", which together give one Enter; the two line feeds after
    // "2" give one each.
    EXPECT_EQ(ReadInPieces("1\r\n2\n\n", {2}, 0), (std::vector<std::string>{"1", "Enter", "2", "Enter", "Enter"}));
}

}  // namespace
