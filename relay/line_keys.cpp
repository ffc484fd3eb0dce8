#include "line_keys.h"

#include <cstddef>

namespace {

constexpr char kEsc = '\x1b';

bool IsFinal(char c)
{
    return c >= 0x40 && c <= 0x7E;
}

// The modifier of "ESC [ 1 ; 5 D": 1 plus a bit sum in which 4 is Ctrl.
bool WithCtrl(std::string_view parameters)
{
    std::size_t semicolon = parameters.find(';');
    int modifier = 0;
    if (semicolon != std::string_view::npos) {
        for (char c : parameters.substr(semicolon + 1))
            modifier = c >= '0' && c <= '9' ? modifier * 10 + (c - '0') : modifier;
    } else if (parameters == "5") {
        modifier = 5;  // the older "ESC [ 5 D"
    }
    return modifier > 1 && ((modifier - 1) & 4) != 0;
}

// The key of a cursor sequence's final byte: ESC [ A or ESC O A and so on.
bool CursorKey(char final, bool ctrl, Key& key)
{
    switch (final) {
    case 'A':
        key.name = KeyName::Up;
        return true;
    case 'B':
        key.name = KeyName::Down;
        return true;
    case 'C':
        key.name = ctrl ? KeyName::WordRight : KeyName::Right;
        return true;
    case 'D':
        key.name = ctrl ? KeyName::WordLeft : KeyName::Left;
        return true;
    case 'H':
        key.name = KeyName::Home;
        return true;
    case 'F':
        key.name = KeyName::End;
        return true;
    case 'c':  // rxvt's Ctrl+Right and Ctrl+Left after ESC O
        key.name = KeyName::WordRight;
        return true;
    case 'd':
        key.name = KeyName::WordLeft;
        return true;
    default:
        return false;
    }
}

// The key of "ESC [ N ~".
bool EditingKey(std::string_view parameters, Key& key)
{
    std::string_view number = parameters.substr(0, parameters.find(';'));
    if (number == "1" || number == "7")
        key.name = KeyName::Home;
    else if (number == "2")
        key.name = KeyName::Insert;
    else if (number == "3")
        key.name = KeyName::Delete;
    else if (number == "4" || number == "8")
        key.name = KeyName::End;
    else
        return false;
    return true;
}

// Reads the escape sequence at `pos`; true with `key` set when it is a key of
// the line. `pos` moves past the sequence either way.
bool EscapeKey(std::string_view in, std::size_t& pos, Key& key)
{
    std::size_t start = pos + 1;
    if (start == in.size()) {
        pos = start;
        key.name = KeyName::Escape;
        return true;
    }
    if (in[start] == 'O') {
        pos = start + 2 <= in.size() ? start + 2 : in.size();
        return start + 1 < in.size() && CursorKey(in[start + 1], false, key);
    }
    if (in[start] != '[') {
        // Esc and the next key come in one read when typed fast.
        pos = start;
        key.name = KeyName::Escape;
        return true;
    }
    std::size_t end = start + 1;
    while (end < in.size() && !IsFinal(in[end]))
        ++end;
    pos = end + 1 <= in.size() ? end + 1 : in.size();
    if (end == in.size())
        return false;
    std::string_view parameters = in.substr(start + 1, end - start - 1);
    if (in[end] == '~')
        return EditingKey(parameters, key);
    return CursorKey(in[end], WithCtrl(parameters), key);
}

Key ByteKey(char c)
{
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

std::vector<Key> SplitKeys(std::string_view cp866)
{
    std::vector<Key> keys;
    std::size_t pos = 0;
    while (pos < cp866.size()) {
        char c = cp866[pos];
        if (c == kEsc) {
            Key key;
            if (EscapeKey(cp866, pos, key))
                keys.push_back(key);
            continue;
        }
        keys.push_back(ByteKey(c));
        pos += c == '\r' && pos + 1 < cp866.size() && cp866[pos + 1] == '\n' ? 2 : 1;
    }
    return keys;
}
