#include "keys.h"

#include <cstddef>

namespace {

constexpr char kEsc = '\x1b';
// Far longer than any key's sequence: a run of parameters past it is noise,
// which is not held on to any longer.
constexpr std::size_t kLongestSequence = 64;

bool IsFinal(char c)
{
    return c >= 0x40 && c <= 0x7E;
}

// Parameters and intermediates of a CSI sequence. rxvt ends a Shift-
// modified key with '$', an intermediate by the standard's letter, so it
// counts as a final here: taken as an intermediate it would swallow the
// next key typed.
bool IsInside(char c)
{
    return c >= 0x20 && c <= 0x3F && c != '$';
}

std::size_t CsiLength(std::string_view text)
{
    if (text.size() < 3)
        return 0;
    if (text[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A ... E
        if (text.size() < 4)
            return 0;
        return IsFinal(text[3]) ? 4 : 3;
    }
    for (std::size_t i = 2; i < text.size(); ++i) {
        if (IsFinal(text[i]) || text[i] == '$')
            return i + 1;
        if (!IsInside(text[i]) || i >= kLongestSequence)
            return i;
    }
    return 0;
}

std::size_t Ss3Length(std::string_view text)
{
    for (std::size_t i = 2; i < text.size(); ++i) {
        if ((text[i] >= '0' && text[i] <= '9') || text[i] == ';') {
            if (i >= kLongestSequence)
                return i;
            continue;
        }
        return IsFinal(text[i]) ? i + 1 : i;
    }
    return 0;
}

struct Parameters {
    int number = 0;     // the first, 0 when left out
    int modifier = 1;   // 1 plus a bit sum: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta
    bool known = true;  // digits and semicolons only
};

Parameters Parse(std::string_view text)
{
    Parameters p;
    int field = 0;
    int values[2] = {0, 0};
    bool given[2] = {false, false};
    for (char c : text) {
        if (c == ';') {
            ++field;
        } else if (c >= '0' && c <= '9' && field < 2) {
            values[field] = values[field] * 10 + (c - '0');
            given[field] = true;
            if (values[field] > 999)
                p.known = false;
        } else {
            p.known = false;
        }
    }
    p.number = values[0];
    if (given[1])
        p.modifier = values[1];
    return p;
}

constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;

bool Has(int modifier, int bit)
{
    return modifier > 1 && ((modifier - 1) & bit) != 0;
}

// A cursor key by its final letter: ESC [ A, ESC O A, ESC [ 1 ; 5 D ...
// Shift changes none of them; Ctrl makes Left and Right go by words and
// Home and End delete to the line's start and end, as in a console window.
bool CursorKey(char final, int modifier, Key& key)
{
    const bool ctrl = Has(modifier, kCtrl);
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
        key.name = ctrl ? KeyName::LineStart : KeyName::Home;
        return true;
    case 'F':
        key.name = ctrl ? KeyName::LineEnd : KeyName::End;
        return true;
    default:
        return false;
    }
}

// F1 to F4 by the letters of the VT100's PF keys: ESC O P ... ESC O S, and
// xterm's ESC [ 1 ; 2 P for a modified one, which the line leaves alone.
bool PfKey(char final, int modifier, Key& key)
{
    if (final < 'P' || final > 'S' || modifier != 1)
        return false;
    const KeyName names[] = {KeyName::F1, KeyName::F2, KeyName::F3, KeyName::F4};
    key.name = names[final - 'P'];
    return true;
}

// The keys of ESC [ N ~ (xterm, VT220, the Linux console, rxvt), rxvt's
// ESC [ N ^ (Ctrl), ESC [ N $ (Shift) and ESC [ N @ (Ctrl+Shift) alike.
bool NumberedKey(int number, int modifier, Key& key)
{
    const bool ctrl = Has(modifier, kCtrl);
    switch (number) {
    case 1:
    case 7:
        key.name = ctrl ? KeyName::LineStart : KeyName::Home;
        return true;
    case 4:
    case 8:
        key.name = ctrl ? KeyName::LineEnd : KeyName::End;
        return true;
    case 2:
        key.name = KeyName::Insert;
        return !ctrl;
    case 3:
        key.name = KeyName::Delete;
        return !ctrl;
    default:
        break;
    }
    // The function keys only unmodified: rxvt sends Shift+F1 as F11's code.
    const std::pair<int, KeyName> functions[] = {
        {11, KeyName::F1}, {12, KeyName::F2}, {13, KeyName::F3}, {14, KeyName::F4},
        {15, KeyName::F5}, {17, KeyName::F6}, {19, KeyName::F8},
    };
    for (const auto& [code, name] : functions) {
        if (code == number && modifier == 1) {
            key.name = name;
            return true;
        }
    }
    return false;
}

bool CsiKey(std::string_view sequence, Key& key)
{
    if (sequence[2] == '[') {  // ESC [ [ A ... E: the Linux console's F1 to F5
        const char final = sequence[3];
        const KeyName names[] = {KeyName::F1, KeyName::F2, KeyName::F3, KeyName::F4, KeyName::F5};
        if (final < 'A' || final > 'E')
            return false;
        key.name = names[final - 'A'];
        return true;
    }
    const char final = sequence.back();
    Parameters p = Parse(sequence.substr(2, sequence.size() - 3));
    if (!p.known)
        return false;
    switch (final) {
    case '~':
        break;
    case '^':
        p.modifier = 1 + kCtrl;
        break;
    case '$':
        p.modifier = 1 + kShift;
        break;
    case '@':
        p.modifier = 1 + kCtrl + kShift;
        break;
    default:
        // The older ESC [ 5 D: the modifier stands alone.
        if (p.modifier == 1 && p.number > 1)
            p.modifier = p.number;
        break;
    }
    if (Has(p.modifier, kAlt) || Has(p.modifier, kMeta))
        return false;
    switch (final) {
    case '~':
    case '^':
    case '$':
    case '@':
        return NumberedKey(p.number, p.modifier, key);
    case 'a':  // rxvt's Shift with the arrows
        return CursorKey('A', 1, key);
    case 'b':
        return CursorKey('B', 1, key);
    case 'c':
        return CursorKey('C', 1, key);
    case 'd':
        return CursorKey('D', 1, key);
    default:
        return CursorKey(final, p.modifier, key) || PfKey(final, p.modifier, key);
    }
}

// The keypad in its application mode: ESC O j ... ESC O y and ESC O X are
// its characters, ESC O M its Enter.
bool KeypadKey(char final, Key& key)
{
    constexpr std::string_view kKeypad = "*+,-./0123456789";
    if (final == 'M') {
        key.name = KeyName::Enter;
        return true;
    }
    if (final == 'X' || (final >= 'j' && final <= 'y')) {
        key.name = KeyName::Text;
        key.byte = final == 'X' ? '=' : kKeypad[static_cast<std::size_t>(final - 'j')];
        return true;
    }
    return false;
}

bool Ss3Key(std::string_view sequence, Key& key)
{
    const char final = sequence.back();
    Parameters p = Parse(sequence.substr(2, sequence.size() - 3));
    // A lone number is the modifier there, as in ESC O 5 D.
    if (p.modifier == 1 && p.number > 1)
        p.modifier = p.number;
    if (!p.known || Has(p.modifier, kAlt) || Has(p.modifier, kMeta))
        return false;
    switch (final) {
    case 'a':  // rxvt's Ctrl with the arrows
        return CursorKey('A', 1 + kCtrl, key);
    case 'b':
        return CursorKey('B', 1 + kCtrl, key);
    case 'c':
        return CursorKey('C', 1 + kCtrl, key);
    case 'd':
        return CursorKey('D', 1 + kCtrl, key);
    default:
        return CursorKey(final, p.modifier, key) || PfKey(final, p.modifier, key) ||
               (p.modifier == 1 && KeypadKey(final, key));
    }
}

}  // namespace

std::size_t SequenceLength(std::string_view text)
{
    if (text.size() < 2)
        return 0;
    switch (text[1]) {
    case '[':
        return CsiLength(text);
    case 'O':
        return Ss3Length(text);
    case kEsc: {
        // Alt with a key that sends a sequence itself (rxvt's Alt+Up is
        // ESC ESC [ A), or Alt+Esc.
        if (text.size() < 3)
            return 0;
        if (text[2] != '[' && text[2] != 'O')
            return 2;
        const std::size_t rest = SequenceLength(text.substr(1));
        return rest == 0 ? 0 : rest + 1;
    }
    default:
        return 2;  // Alt with a character, Backspace, Enter ...
    }
}

bool SequenceKey(std::string_view sequence, Key& key)
{
    key = {};
    // Esc alone is no sequence, Alt+key is dropped, and so is a sequence
    // broken off by a byte that cannot stand in it.
    if (sequence.size() < 3 || (sequence[1] != '[' && sequence[1] != 'O'))
        return false;
    const char final = sequence.back();
    if (sequence[1] == 'O')
        return IsFinal(final) && Ss3Key(sequence, key);
    if (sequence[2] == '[')
        return sequence.size() == 4 && CsiKey(sequence, key);
    return (IsFinal(final) || final == '$') && CsiKey(sequence, key);
}
