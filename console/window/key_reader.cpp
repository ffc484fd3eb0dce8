/*
 * Splits a stream of code page 866 bytes into keys, whatever the cuts between reads. The state
 * between calls travels by value: a caller hands back the reader it was given last, with times
 * from one clock. ReadKeys first has WaitedKeys give up what is overdue, then puts what is still
 * held before the new bytes.
 */
#include "keys.h"

namespace {

constexpr char kEsc = '\x1b';

Key ByteKey(char c)
{
    // Unsigned, because where char is signed the bytes from 0x80 up would be negative and pass for
    // control characters below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r' || c == '\n')
        return {KeyName::Enter, c};
    if (c == '\x7f' || c == '\b')
        return {KeyName::Backspace, c};
    if (byte < 0x20 && c != '\t' && c != '\x1a')
        return {KeyName::Control, c};
    return {KeyName::Text, c};
}

}  // namespace

KeysRead WaitedKeys(KeyReader reader, double nowMs)
{
    KeysRead read;
    if (!reader.held.empty() && nowMs >= WaitEnds(reader)) {
        // The start of a sequence that never ended is dropped with it; ESC
        // ESC is Alt+Esc.
        if (reader.held.size() == 1)
            read.keys.push_back({KeyName::Escape, kEsc});
        reader.held.clear();
    }
    read.reader = std::move(reader);
    return read;
}

double WaitEnds(const KeyReader& reader)
{
    return reader.held.empty() ? -1 : reader.heldAt + kEscapeWaitMs;
}

KeysRead ReadKeys(KeyReader reader, std::string_view cp866, double nowMs)
{
    // Before joining: '[' coming 150 ms after an ESC is typed text behind an Esc key, while after
    // 50 ms it continues the sequence.
    KeysRead read = WaitedKeys(std::move(reader), nowMs);
    std::string joined;
    if (!read.reader.held.empty()) {
        joined = std::move(read.reader.held) + std::string(cp866);
        read.reader.held.clear();
        // The view now points into `joined`, which therefore lives outside this block.
        cp866 = joined;
    }
    std::vector<Key>& keys = read.keys;
    keys.reserve(keys.size() + cp866.size());
    bool afterCr = read.reader.afterCr;
    std::size_t pos = 0;
    while (pos < cp866.size()) {
        const char c = cp866[pos];
        if (c == kEsc) {
            const std::size_t length = SequenceLength(cp866.substr(pos));
            if (length == 0) {
                read.reader.held = cp866.substr(pos);
                // The wait starts anew with each read that leaves the sequence unfinished.
                read.reader.heldAt = nowMs;
                pos = cp866.size();
                break;
            }
            Key key;
            if (SequenceKey(cp866.substr(pos, length), key))
                keys.push_back(key);
            pos += length;
            afterCr = false;
            continue;
        }
        // The LF of a CR LF, even one cut between two reads, ends no
        // second line.
        if (!(c == '\n' && afterCr))
            keys.push_back(ByteKey(c));
        afterCr = c == '\r';
        ++pos;
    }
    read.reader.afterCr = afterCr;
    return read;
}
