// The keys of a line being typed, read from the bytes a terminal sends for
// them: every family's escape sequences (xterm and VT220, the Linux text
// console, rxvt), a sequence cut between two reads joined again, and a lone
// ESC taken for the Esc key only once nothing has followed it for a while,
// as terminal programs tell the key from the start of a sequence.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class KeyName {
    Text,     // `byte` is a character of the line: code page 866, Tab or Ctrl-Z
    Control,  // `byte` is a control character the line does not hold (Ctrl-C, Ctrl-D, ...)
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Insert,
    Escape,
    Up,
    Down,
    WordLeft,   // Ctrl+Left
    WordRight,  // Ctrl+Right
    LineStart,  // Ctrl+Home
    LineEnd,    // Ctrl+End
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F8,
};

struct Key {
    KeyName name = KeyName::Text;
    char byte = 0;
};

// How long a lone ESC waits for the rest of a sequence. A slow link spaces
// a sequence's bytes by tens of milliseconds; a person pressing Esc and
// then another key is slower than this.
constexpr double kEscapeWaitMs = 100;

// What the reader holds between reads: the start of a sequence, and whether
// the last byte was a CR (the LF of a CR LF cut between reads is no Enter).
struct KeyReader {
    std::string held;
    double heldAt = 0;  // when the last of `held` came
    bool afterCr = false;
};

struct KeysRead {
    std::vector<Key> keys;
    KeyReader reader;
};

// The keys of `cp866` read at `nowMs` after what `reader` holds. The bytes
// are code page 866 (escape sequences are ASCII, so recoding keeps them).
// CR, LF and CR LF are one Enter each; a sequence of a key the line has no
// use for, and ESC followed at once by a key (Alt+key, Alt with a sequence
// too), give no key at all.
KeysRead ReadKeys(KeyReader reader, std::string_view cp866, double nowMs);

// At `nowMs` with no byte since: what the reader holds, given up waiting
// for, once kEscapeWaitMs has passed (a lone ESC is the Esc key).
KeysRead WaitedKeys(KeyReader reader, double nowMs);

// When WaitedKeys will have something to give up, -1 when nothing is held.
double WaitEnds(const KeyReader& reader);

// One escape sequence, whole, as its key: false for a sequence of a key the
// line has no use for (F7, Page Up, Shift+Tab, Alt+anything ...).
bool SequenceKey(std::string_view sequence, Key& key);

// The length of the sequence that starts `text` with its ESC: 0 while it is
// unfinished, else how many bytes it takes (a broken one ends before the
// byte that broke it).
std::size_t SequenceLength(std::string_view text);
