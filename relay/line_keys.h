// The keys of a line being typed, taken from the bytes a terminal sends for
// them (xterm's sequences, which most terminals share).
#pragma once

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
};

struct Key {
    KeyName name = KeyName::Text;
    char byte = 0;
};

// SplitKeys("1\x1b[D2\r") gives Text '1', Left, Text '2', Enter. The bytes
// are code page 866 (escape sequences are ASCII, so recoding keeps them).
// CR LF is one Enter; Esc not followed by "[" or "O" is the Esc key, the
// next byte a key of its own; any other escape sequence (a function key) is
// dropped, as the line has no use for it.
std::vector<Key> SplitKeys(std::string_view cp866);
