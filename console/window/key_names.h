// The keys by the names that the table of line editing cases gives them,
// so that a test of either front can say which key some bytes make.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "keys.h"

// "Left", "Ctrl+Home", "F3", "Tab", "Ctrl+Z", "Ctrl+C" for a control
// character, a typed character as itself in UTF-8.
std::string NameOfKey(const Key& key);

// The keys of a terminal's UTF-8 read at once, with nothing after it for
// as long as a lone ESC waits.
std::vector<Key> KeysOfText(std::string_view utf8);
